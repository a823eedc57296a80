// The about window's view after its first showing, looked at from inside: the rich edit, made by that showing,
// holds the document's text, its fonts and its seven pictures at their display sizes.
#include "app/about_form.h"
#include "app/application.h"
#include "base/handles.h"
#include "base/utf16.h"
#include "gui/com_init.h"

#include <gtest/gtest.h>
#include <richedit.h>
#include <richole.h>

#include <string>
#include <vector>

namespace {

// The form is built and shown once for the whole suite, and every test reads it through the static
// members. FormatOf moves the selection in that shared view, so a test must set the selection it
// needs and leave the text as it found it.
class AboutViewTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Application.Initialize();
    form = new TDUvavarorForm;
    form->Create(Application);
    // Taken before Show, so that a test can tell a view made by the showing from one made by
    // Create.
    viewBeforeShowing = form->RichMemo1.Handle();
    form->Show();
    view = form->RichMemo1.Handle();
  }
  static void TearDownTestSuite() { delete form; }

  static std::wstring Text() {
    // Code page 1200 is UTF-16. Without GTL_USECRLF here and GT_USECRLF below, a paragraph break
    // counts as one character, so an index into the returned string can serve as a position for
    // EM_SETSEL.
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
    std::wstring text(
        static_cast<size_t>(SendMessageW(view, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0)) + 1, L'\0');
    // The size is given in bytes and includes the terminating null; the message returns the
    // characters copied without it, and the resize drops the rest.
    GETTEXTEX get{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
    text.resize(static_cast<size_t>(
        SendMessageW(view, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()))));
    return text;
  }

  // The character format of the first occurrence of the text.
  static CHARFORMAT2W FormatOf(const std::wstring& what) {
    // A text that is not found is recorded as a failure, but the function goes on, and the format
    // returned then says nothing about that text.
    const size_t at = Text().find(what);
    EXPECT_NE(at, std::wstring::npos) << Utf16ToUtf8(what);
    SendMessageW(view, EM_SETSEL, at, at + what.size());
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    SendMessageW(view, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
  }

  static ComInitialization com;
  static TDUvavarorForm* form;
  static HWND viewBeforeShowing;
  static HWND view;
};

// Constructed before main runs, so it is in place before the suite creates the form and outlives
// the form's deletion.
ComInitialization AboutViewTest::com;
TDUvavarorForm* AboutViewTest::form = nullptr;
HWND AboutViewTest::viewBeforeShowing = nullptr;
HWND AboutViewTest::view = nullptr;

TEST_F(AboutViewTest, ViewAndDocumentComeWithTheFirstShowing) {
  EXPECT_EQ(viewBeforeShowing, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Text().rfind(L"AVAILABLE LEAGUES:", 0), 0u);
}

TEST_F(AboutViewTest, SevenPicturesAtTheirDisplaySizes) {
  ComPtr<IRichEditOle> ole;
  ASSERT_TRUE(SendMessageW(view, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(ole.put())));
  ASSERT_NE(ole.get(), nullptr);
  // Display sizes in twips, in document order; the control keeps them in hundredths of a millimetre.
  const SIZE twips[] = {{1875, 1875}, {1875, 1875}, {1875, 1875}, {4499, 1575},
                        {1875, 1875}, {2265, 960},  {4154, 1530}};
  ASSERT_EQ(ole->GetObjectCount(), 7);
  // Starting at -1 lets a picture stand at position 0. The strict rise shows that the objects come
  // in document order, which the indexing of twips depends on.
  LONG previous = -1;
  for (LONG i = 0; i < 7; ++i) {
    SCOPED_TRACE("picture " + std::to_string(i + 1));
    REOBJECT object{};
    object.cbStruct = sizeof object;
    ASSERT_EQ(ole->GetObject(i, &object, REO_GETOBJ_NO_INTERFACES), S_OK);
    EXPECT_GT(object.cp, previous);
    previous = object.cp;
    // An inch is 1440 twips or 2540 hundredths of a millimetre, so 1875 twips become about 3307.3;
    // the tolerance of 1 absorbs the rounding to whole units.
    EXPECT_NEAR(object.sizel.cx, twips[i].cx * 2540.0 / 1440, 1.0);
    EXPECT_NEAR(object.sizel.cy, twips[i].cy * 2540.0 / 1440, 1.0);
  }
}

TEST_F(AboutViewTest, HeadingsBoldBodyPlainTimesNewRoman12) {
  for (const wchar_t* heading : {L"AVAILABLE LEAGUES:", L"DONATE LINK:", L"DORAR ROSTER 2020-2021 THREAD:"}) {
    const CHARFORMAT2W format = FormatOf(heading);
    EXPECT_TRUE((format.dwMask & CFM_BOLD) && (format.dwEffects & CFE_BOLD)) << Utf16ToUtf8(heading);
    EXPECT_EQ(format.yHeight, 240) << "12 points";
  }
  const CHARFORMAT2W body = FormatOf(L"Každý dar pomůže");
  // The control sets CFM_BOLD in the mask only when the whole selection agrees, so a clear effect
  // bit proves plain text only together with the mask.
  EXPECT_TRUE((body.dwMask & CFM_BOLD) && !(body.dwEffects & CFE_BOLD));
  EXPECT_STREQ(body.szFaceName, L"Times New Roman");
  EXPECT_EQ(body.yHeight, 240);
}

}  // namespace
