/*
 * Creates a control's native child window from its row's shared settings, then sends it the form's
 * font, which needs the new handle to exist.
 */
#include "app/control.h"

#include "app/form.h"

void TControl::CreateChild(TForm& form, int id, const ControlSettings& settings, const wchar_t* className,
                           DWORD style, DWORD exStyle) {
  form_ = &form;
  style |= WS_CHILD;
  if (settings.visible) style |= WS_VISIBLE;
  if (settings.tabStop) style |= WS_TABSTOP;
  CreateHandle(exStyle, className, settings.text, style, settings.bounds, form.Handle(), id);
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
}
