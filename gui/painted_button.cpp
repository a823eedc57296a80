#include "gui/painted_button.h"

#include "gui/button_accessible.h"
#include "gui/gdi.h"

#include <windowsx.h>

void PaintedButton::SetFlags(bool mouseOver, bool pressed) {
  if (mouseOver == mouseOver_ && pressed == pressed_) return;
  mouseOver_ = mouseOver;
  pressed_ = pressed;
  InvalidateRect(Handle(), nullptr, FALSE);
}

void PaintedButton::TrackMouseLeave() {
  // A request serves for one WM_MOUSELEAVE only, so it is made anew each time the mouse enters.
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
  TrackMouseEvent(&track);
}

void PaintedButton::OnMouseMove(POINT point) {
  if (hover_ == Hover::OnlyWhilePressed && !pressed_) return;
  if (hover_ == Hover::Tracked && !mouseOver_ && !pressed_) TrackMouseLeave();
  RECT client;
  GetClientRect(Handle(), &client);
  SetFlags(PtInRect(&client, point) != FALSE, pressed_);
}

void PaintedButton::OnMouseLeave() {
  // While the button holds the mouse, WM_MOUSEMOVE keeps telling where it is.
  if (!pressed_) SetFlags(false, false);
}

void PaintedButton::OnLeftButtonDown() {
  SetCapture(Handle());
  SetFlags(true, true);
}

void PaintedButton::OnLeftButtonUp() {
  // Read first, because ReleaseCapture sends WM_CAPTURECHANGED before it returns and pressed_ is
  // false by then.
  const bool click = pressed_ && mouseOver_;
  ReleaseCapture();  // WM_CAPTURECHANGED clears the pressed state
  if (click && OnClick) OnClick(*this);
}

void PaintedButton::OnCaptureChanged() {
  if (hover_ == Hover::OnlyWhilePressed) {
    SetFlags(mouseOver_, false);
    return;
  }
  POINT cursor;
  GetCursorPos(&cursor);
  // The capture may end with the mouse anywhere, so its place is looked up afresh, and leaving is
  // tracked again if it is still over the button.
  SetFlags(WindowFromPoint(cursor) == Handle(), false);
  if (mouseOver_) TrackMouseLeave();
}

// A click that does not come from the mouse: a screen reader's default action. None while the window takes no
// input, as while a modal window of the program is open, when the mouse could not click either.
void PaintedButton::OnClickMessage() {
  const bool takesInput = IsWindowEnabled(Handle()) && IsWindowEnabled(GetAncestor(Handle(), GA_ROOT));
  if (takesInput && OnClick) OnClick(*this);
}

LRESULT PaintedButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PaintScope paint(Handle());
      Paint(paint.get());
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the face covers every pixel
    case WM_MOUSEMOVE:
      OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftButtonDown();
      return 0;
    case WM_LBUTTONUP:
      OnLeftButtonUp();
      return 0;
    case WM_CAPTURECHANGED:
      OnCaptureChanged();
      return 0;
    case BM_CLICK:
      OnClickMessage();
      return 0;
    case WM_GETOBJECT:
      if (const LRESULT object = AnswerButtonAccessibility(Handle(), AccessibleName(), wParam, lParam)) return object;
      break;
  }
  return TControl::HandleMessage(message, wParam, lParam);
}
