/*
 * Wraps the system list box, converting item text from UTF-8 on the way in and back on the way
 * out.
 */
#include "gui/list_box.h"

#include "base/utf16.h"

void TListBox::Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings) {
  CreateChild(form, placement, "", L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, WS_EX_CLIENTEDGE);
  SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, settings.itemHeight);
  // The converted string lives only until the statement ends; the list box keeps its own copy.
  for (const std::string& item : settings.items)
    SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToUtf16(item).c_str()));
}

void TListBox::Notify(WORD code) {
  if (code == LBN_SELCHANGE && OnClick) OnClick(*this);
}

int TListBox::Count() const { return static_cast<int>(SendMessageW(Handle(), LB_GETCOUNT, 0, 0)); }

std::string TListBox::Item(int index) const {
  const LRESULT length = SendMessageW(Handle(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // An index out of range gives an empty string.
  if (length == LB_ERR) return {};
  // One more for the terminator, which the length leaves out; the resize then drops it.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(
      SendMessageW(Handle(), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()))));
  return Utf16ToUtf8(text);
}
