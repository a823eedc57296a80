#include "gui/rich_memo.h"

#include "base/handles.h"
#include "base/system_library.h"
#include "gui/messages.h"
#include "gui/rtf_pictures.h"
#include "gui/wic_image.h"

#include <richedit.h>
#include <richole.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The largest text length the control accepts: no limit in practice.
constexpr LPARAM kNoTextLimit = 0x7FFFFFFE;

// The library registers the control's class. It stays loaded until the process ends, since windows of its class
// may exist until the very last moment. It comes from the system folder only, never from the program's own.
void LoadRichEditLibrary() {
  static const HMODULE library = LoadSystemLibrary(L"msftedit.dll");
  if (!library) throw Exception(gui_messages::RichEditNotLoaded());
}

// ITextDocument2, the text object model of the rich edit that came with Windows 8. That is the
// release whose RTF reader draws PNG and JPEG pictures, and whose text ranges insert such pictures themselves
// (ITextRange2::InsertImage). The document of Windows 7's rich edit (RichEdit 4.1) does not answer for it, nor
// does Wine 8's, and neither draws those pictures. The interface asks what the control in hand can do, where the
// library's version number would have to be matched against the systems' numbering of it.
constexpr GUID kTextDocument2 = {0xc241f5e0, 0x7206, 0x11d8, {0xa2, 0xc7, 0x00, 0xa0, 0xd1, 0xd6, 0xc6, 0xb3}};

bool DrawsEncodedPictures(HWND control) {
  ComPtr<IRichEditOle> document;
  if (!SendMessageW(control, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(document.put())) || !document)
    return false;
  ComPtr<IUnknown> textDocument2;
  return SUCCEEDED(document->QueryInterface(kTextDocument2, reinterpret_cast<void**>(textDocument2.put()))) &&
         textDocument2;
}

// Of the controls that draw only bitmaps, Wine's reads them four bytes off the format (see gui/rtf_pictures.h).
// That is a trait of Wine's reader rather than something the control can be asked, so Wine is told by its own
// report of itself.
bool RunsOnWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

DecodedPicture Decode(const std::vector<unsigned char>& encoded) {
  Picture picture = DecodePicture({encoded.data(), encoded.size()});
  return {picture.width, picture.height, std::move(picture.pixels)};
}

// Tab moves the focus on to the next control, as in a dialog, instead of typing a tab into the text. Escape is the
// window's key as well: left to the control, which closes its window on Escape once it knows it sits in one that
// handles dialog keys, it would end the modal showing, although no button of the window has the cancel role.
// Enter still starts a new paragraph.
LRESULT WithoutWindowKeys(LRESULT code, LPARAM lParam) {
  const auto* key = reinterpret_cast<const MSG*>(lParam);
  const bool windowKey = key && key->message == WM_KEYDOWN && (key->wParam == VK_TAB || key->wParam == VK_ESCAPE);
  return code & ~(DLGC_WANTTAB | (windowKey ? DLGC_WANTALLKEYS | DLGC_WANTMESSAGE : 0));
}

struct StreamSource {
  std::string_view text;
  size_t position = 0;
};

// Hands the control the next piece of the document. It only copies bytes, so nothing can unwind through the
// control's stream loop.
DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) noexcept {
  auto& source = *reinterpret_cast<StreamSource*>(cookie);
  const size_t count = std::min(static_cast<size_t>(size), source.text.size() - source.position);
  std::memcpy(buffer, source.text.data() + source.position, count);
  source.position += count;
  *read = static_cast<LONG>(count);
  return 0;
}

}  // namespace

void TRichMemo::Create(ParentForm& form, const ControlPlacement& placement, const Settings&) {
  LoadRichEditLibrary();
  // No ES_DISABLENOSCROLL: the scroll bar shows only when needed. No WS_HSCROLL or ES_AUTOHSCROLL: lines wrap.
  CreateChild(form, placement, "", MSFTEDIT_CLASS,
              ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL | WS_VSCROLL, WS_EX_CLIENTEDGE);
  // Plain subclassing: the common-controls library, which has a helper for it, is no system-folder-only library.
  controlProcedure_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TRichMemo::SubclassProcedure)));
  SendMessageW(Handle(), EM_EXLIMITTEXT, 0, kNoTextLimit);
  SendMessageW(Handle(), EM_SETTARGETDEVICE, 0, 0);  // wrap at the view's width
  SendMessageW(Handle(), EM_SETZOOM, 0, 0);          // zoom factor 1
}

TRichMemo::~TRichMemo() {
  // The window may outlive this part of the object while the base destroys it: the control's own procedure
  // takes its last messages.
  if (Handle() && controlProcedure_)
    SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(controlProcedure_));
}

LRESULT CALLBACK TRichMemo::SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  // Only windows of this class are subclassed with this procedure, so the user data is a TRichMemo.
  const auto* self = static_cast<TRichMemo*>(Window::FromHandle(window));
  const LRESULT result = CallWindowProcW(self->controlProcedure_, window, message, wParam, lParam);
  return message == WM_GETDLGCODE ? WithoutWindowKeys(result, lParam) : result;
}

void TRichMemo::LoadRtf(std::string_view rtf) {
  std::string converted;
  if (!DrawsEncodedPictures(Handle())) {
    converted =
        EncodedPicturesToBitmaps(rtf, Decode, RunsOnWine() ? BitmapLayout::WineReading : BitmapLayout::Standard);
    rtf = converted;
  }
  StreamSource source{rtf};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadRtf};
  SendMessageW(Handle(), EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  if (stream.dwError != 0) throw Exception(gui_messages::RichTextNotLoaded(stream.dwError));
}
