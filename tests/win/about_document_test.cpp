// The about window with a publisher's own document in place of the built-in one: the document that the setting's
// tests give (about_setting.rtf) is what the view holds after its first showing, its JPEG and its PNG picture
// drawn at their display sizes.
//
// about_setting.rtf was written by hand around two pictures made with ImageMagick, hex-encoded:
//   convert -size 80x40 xc:'#d00000' -quality 90 red.jpg
//   convert -size 60x30 xc:'#0000c0' -define png:color-type=2 blue.png
#include "app/about_form.h"
#include "app/application.h"
#include "base/handles.h"
#include "gui/com_init.h"
#include "gui/gdi.h"

#include <gtest/gtest.h>
#include <richedit.h>
#include <richole.h>

#include <cstdlib>
#include <string>

namespace {

// Lets the form and its view work through their messages, painting included.
void Pump() {
  const ULONGLONG until = GetTickCount64() + 500;
  while (GetTickCount64() < until) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(20);
  }
}

std::wstring Text(HWND view) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(view)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(view, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool Near(COLORREF colour, COLORREF expected) {
  const auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  for (const int shift : {0, 8, 16})
    if (std::abs(channel(colour, shift) - channel(expected, shift)) > 8) return false;
  return true;
}

TEST(AboutDocument, ThePublishersDocumentWithItsPictures) {
  const ComInitialization com;
  Application.Initialize();
  TDUvavarorForm form;
  form.Create(Application);
  form.Show();
  Pump();
  const HWND view = form.RichMemo1.Handle();

  const std::wstring text = Text(view);
  EXPECT_EQ(text.rfind(L"SEASON 2022-2023 NOTES:", 0), 0u) << "not the publisher's document";
  EXPECT_NE(text.find(L"Nov\u00e1 sez\u00f3na, nov\u00e9 logo."), std::wstring::npos) << "code page 1250 text";

  ComPtr<IRichEditOle> ole;
  ASSERT_TRUE(SendMessageW(view, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(ole.put())));
  ASSERT_EQ(ole->GetObjectCount(), 2);
  struct Picture {
    const char* name;
    SIZE pixels;
    COLORREF colour;
  };
  const Picture pictures[] = {{"JPEG", {80, 40}, RGB(0xd0, 0, 0)}, {"PNG", {60, 30}, RGB(0, 0, 0xc0)}};
  const WindowDc dc(view);
  for (LONG i = 0; i < 2; ++i) {
    const Picture& picture = pictures[i];
    SCOPED_TRACE(picture.name);
    REOBJECT object{};
    object.cbStruct = sizeof object;
    ASSERT_EQ(ole->GetObject(i, &object, REO_GETOBJ_NO_INTERFACES), S_OK);
    // The display size at 96 dots per inch, which the control keeps in hundredths of a millimetre.
    EXPECT_NEAR(object.sizel.cx, picture.pixels.cx * 2540.0 / 96, 1.0);
    EXPECT_NEAR(object.sizel.cy, picture.pixels.cy * 2540.0 / 96, 1.0);
    POINTL at{};
    SendMessageW(view, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), object.cp);
    const COLORREF middle = GetPixel(dc.get(), at.x + picture.pixels.cx / 2, at.y + picture.pixels.cy / 2);
    EXPECT_TRUE(Near(middle, picture.colour))
        << "drawn as 0x" << std::hex << middle << " at " << std::dec << at.x << ", " << at.y;
  }
}

}  // namespace
