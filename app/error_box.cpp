/*
 * Shows a modal message box whose template is built in memory and whose size is settled only at
 * run time. ShowErrorBox adds the controls without positions and blocks in the dialog call; on
 * WM_INITDIALOG the procedure sets the icon and calls LayOut, which measures the text and places
 * everything before the box is seen. The pressed button's id travels back through EndDialog as the
 * call's result, and only IDABORT becomes Abort.
 */
#include "app/error_box.h"

#include "app/control_ids.h"
#include "app/messages.h"
#include "base/utf16.h"
#include "gui/dialog_template.h"
#include "gui/error_boundary.h"
#include "gui/gdi.h"

#include <algorithm>

namespace {

constexpr WORD kIconId = error_box_ids::kIcon;
constexpr WORD kTextId = error_box_ids::kText;

// The box's measures in dialog units: the margin around everything, the gap between the buttons, a button's
// size; and the frame the template starts with, before LayOut fits it to the text.
constexpr int kMargin = 7;
constexpr int kButtonGap = 4;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr short kTemplateWidth = 200;
constexpr short kTemplateHeight = 80;

// Long lines wrap at this width in dialog units, about half a 1024-pixel screen.
constexpr int kMaxTextWidth = 280;

// Converts by the dialog's own font, so the window must exist already; left and right scale
// horizontally, top and bottom vertically.
RECT DialogUnits(HWND dialog, int left, int top, int right, int bottom) {
  RECT rect{left, top, right, bottom};
  MapDialogRect(dialog, &rect);
  return rect;
}

// Sizes the control's text in the control's own font, wrapped at maxWidth pixels. DT_CALCRECT
// draws nothing and only adjusts the rectangle, and DT_NOPREFIX counts an ampersand as the static
// control shows it.
SIZE MeasureText(HWND control, int maxWidth) {
  // One extra character leaves room for the terminator; resizing to the copied count drops it
  // again.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  WindowDc dc(control);
  Selection font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT bounds{0, 0, maxWidth, 0};
  DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &bounds,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  return {bounds.right, bounds.bottom};
}

// The icon at the top left, the text beside it, the two buttons centred below; the box centred on the screen.
void LayOut(HWND dialog) {
  // One rectangle carries four separate measures through a single conversion.
  const RECT units = DialogUnits(dialog, kMargin, kButtonGap, kButtonWidth, kButtonHeight);
  const int margin = units.left;
  const int gap = units.top;
  const int buttonWidth = units.right;
  const int buttonHeight = units.bottom;
  const int iconSize = GetSystemMetrics(SM_CXICON);
  const SIZE text = MeasureText(GetDlgItem(dialog, kTextId), DialogUnits(dialog, kMaxTextWidth, 0, 0, 0).left);

  const int buttonsWidth = 2 * buttonWidth + gap;
  // The wider row decides: with margin 10, icon 32, text 300 by 13, buttons 75 and gap 6, the text
  // row's 362 beats the button row's 176. The body is then 32 high, so the text starts at 10 + 9 =
  // 19.
  const int clientWidth = std::max<int>(margin + iconSize + margin + text.cx + margin, margin + buttonsWidth + margin);
  const int bodyHeight = std::max<int>(iconSize, text.cy);
  const int clientHeight = margin + bodyHeight + margin + buttonHeight + margin;

  MoveWindow(GetDlgItem(dialog, kIconId), margin, margin, iconSize, iconSize, FALSE);
  MoveWindow(GetDlgItem(dialog, kTextId), margin + iconSize + margin, margin + (bodyHeight - text.cy) / 2, text.cx,
             text.cy, FALSE);
  const int buttonsLeft = (clientWidth - buttonsWidth) / 2;
  const int buttonsTop = margin + bodyHeight + margin;
  MoveWindow(GetDlgItem(dialog, IDOK), buttonsLeft, buttonsTop, buttonWidth, buttonHeight, FALSE);
  MoveWindow(GetDlgItem(dialog, IDABORT), buttonsLeft + buttonWidth + gap, buttonsTop, buttonWidth, buttonHeight,
             FALSE);

  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
  // The adjusted left and top are negative, so the full size is the difference.
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);
}

INT_PTR HandleErrorBoxMessage(HWND dialog, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessageW(dialog, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_HAND)), 0);
      LayOut(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
        // Escape arrives as IDCANCEL although no control here has that id.
        case IDCANCEL:
        case IDABORT:
          EndDialog(dialog, LOWORD(wParam));
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK ErrorBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // Stays FALSE when the guarded handler fails before returning.
  INT_PTR handled = FALSE;
  GuardedCall([&] { handled = HandleErrorBoxMessage(dialog, message, wParam); });
  return handled;
}

}  // namespace

ErrorBoxChoice ShowErrorBox(HWND owner, const std::string& caption, const std::string& text) {
  DialogTemplate box(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, Utf8ToUtf16(caption), kTemplateWidth,
                     kTemplateHeight);
  box.AddControl(dialog_classes::kStatic, kIconId, SS_ICON, L"");
  box.AddControl(dialog_classes::kStatic, kTextId, SS_LEFT | SS_NOPREFIX, Utf8ToUtf16(text));
  box.AddControl(dialog_classes::kButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
                 Utf8ToUtf16(app_messages::kErrorBoxOk));
  box.AddControl(dialog_classes::kButton, IDABORT, BS_PUSHBUTTON | WS_TABSTOP,
                 Utf8ToUtf16(app_messages::kErrorBoxAbort));
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), box.Get(), owner, ErrorBoxProcedure, 0);
  // A dialog that could not be created returns 0 or -1, which also counts as GoOn.
  return result == IDABORT ? ErrorBoxChoice::Abort : ErrorBoxChoice::GoOn;
}
