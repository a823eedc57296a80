#include "gui/dialog_template.h"

// DLGTEMPLATE: style, extended style, control count, x, y, cx, cy, then the menu, class and caption arrays and,
// with DS_SETFONT, the point size and face name. Each DLGITEMTEMPLATE starts on a DWORD boundary.
constexpr size_t kControlCountWord = 4;
constexpr WORD kFontPointSize = 8;
// In place of a class name: the predefined class's atom follows.
constexpr WORD kOrdinalFollows = 0xFFFF;

DialogTemplate::DialogTemplate(DWORD style, const std::wstring& caption, short width, short height) {
  AddDword(style | DS_SETFONT);
  AddDword(0);
  AddWord(0);  // control count, raised by AddControl
  AddWord(0);
  AddWord(0);
  AddWord(static_cast<WORD>(width));
  AddWord(static_cast<WORD>(height));
  AddWord(0);  // no menu
  AddWord(0);  // the predefined dialog class
  AddText(caption);
  AddWord(kFontPointSize);
  AddText(L"MS Shell Dlg");
}

void DialogTemplate::AddControl(WORD predefinedClass, WORD id, DWORD style, const std::wstring& text) {
  AlignToDword();
  AddDword(style | WS_CHILD | WS_VISIBLE);
  AddDword(0);
  for (int i = 0; i < 4; ++i) AddWord(0);  // x, y, cx, cy: laid out when the box opens
  AddWord(id);
  AddWord(kOrdinalFollows);
  AddWord(predefinedClass);
  AddText(text);
  AddWord(0);  // no creation data
  ++words_[kControlCountWord];
}

void DialogTemplate::AddDword(DWORD value) {
  AddWord(LOWORD(value));
  AddWord(HIWORD(value));
}

void DialogTemplate::AddText(const std::wstring& text) {
  words_.insert(words_.end(), text.begin(), text.end());
  AddWord(0);
}

void DialogTemplate::AlignToDword() {
  if (words_.size() % 2) AddWord(0);
}
