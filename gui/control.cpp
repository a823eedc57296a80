/*
 * Turns a placement into a native child window, visible or a tab stop only as the placement says.
 */
#include "gui/control.h"

void TControl::CreateChild(ParentForm& form, const ControlPlacement& placement, const char* text,
                           const wchar_t* className, DWORD style, DWORD exStyle) {
  // Set before the window exists, so Form() already works for messages sent during creation.
  form_ = &form;
  style |= WS_CHILD;
  if (placement.visible) style |= WS_VISIBLE;
  if (placement.tabStop) style |= WS_TABSTOP;
  const Bounds& at = placement.bounds;
  CreateHandle(exStyle, className, text, style, {at.left, at.top, at.left + at.width, at.top + at.height},
               form.Handle(), placement.id);
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
}
