// An in-memory dialog template, for boxes laid out at run time (DialogBoxIndirectW).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The atoms of the predefined control classes that a template names by number.
namespace dialog_classes {
constexpr WORD kButton = 0x0080;
constexpr WORD kStatic = 0x0082;
}  // namespace dialog_classes

class DialogTemplate {
public:
  // The dialog's frame in dialog units; the font is the shell's dialog font at 8 points.
  DialogTemplate(DWORD style, const std::wstring& caption, short width, short height);
  // One control of a predefined class (one of dialog_classes), in tab and creation order.
  void AddControl(WORD predefinedClass, WORD id, DWORD style, const std::wstring& text);

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
  void AddWord(WORD word) { words_.push_back(word); }
  void AddDword(DWORD value);
  void AddText(const std::wstring& text);
  void AlignToDword();

  std::vector<WORD> words_;
};
