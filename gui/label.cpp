/*
 * Makes a static control and fits it to its text, at creation and again after the form scales it.
 */
#include "gui/label.h"

#include "base/utf16.h"
#include "gui/gdi.h"

#include <string>

void TLabel::Create(ParentForm& form, const ControlPlacement& placement, const Settings& settings) {
  CreateChild(form, placement, settings.text, L"STATIC", SS_LEFT);
  AdjustSize();
}

void TLabel::AdjustSize() {
  const std::wstring text = Utf8ToUtf16(Text());
  WindowDc dc(Handle());
  // Without the form's font selected, the text would be measured in the context's default font.
  Selection font(dc.get(), Form().Font());
  RECT size{0, 0, 0, 0};
  DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &size, DT_CALCRECT | DT_SINGLELINE);
  SetWindowPos(Handle(), nullptr, 0, 0, size.right, size.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
