#include "gui/form.h"

#include "gui/error_boundary.h"
#include "gui/work_area_fit.h"

#include <algorithm>
#include <vector>

namespace {

FontHandle CreateDefaultFont() {
  NONCLIENTMETRICSW metrics{};
  // The system tells the structure's layout by this size and fails the call without it.
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return FontHandle(CreateFontIndirectW(&metrics.lfMessageFont));
}

int ScreenDpi() {
  WindowDc screen(nullptr);
  return GetDeviceCaps(screen.get(), LOGPIXELSX);
}

// A window shown at its designed place stays there where the whole of it lies inside the work area of the monitor
// it is on; on a smaller screen (a laptop at 150 %, which the system presents to the program as 1280 x 720) it
// moves just far enough to be all in view, its caption buttons and its lowest button included.
void KeepInsideWorkArea(HWND window) {
  RECT outer;
  GetWindowRect(window, &outer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& work = monitor.rcWork;
  const ScreenRect designed{outer.left, outer.top, outer.right, outer.bottom};
  const ScreenRect fitted = FitToWorkArea(designed, {work.left, work.top, work.right, work.bottom});
  if (fitted == designed) return;
  SetWindowPos(window, nullptr, fitted.left, fitted.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool MouseIsOver(HWND window) {
  POINT cursor;
  if (!GetCursorPos(&cursor)) return false;
  const HWND under = WindowFromPoint(cursor);
  return under && (under == window || IsChild(window, under));
}

}  // namespace

void TForm::Create(FormHost& host) {
  host_ = &host;
  // A window class takes a system colour index plus one in place of a brush; the one keeps index 0
  // apart from a null brush.
  RegisterWindowClass(frame_.className, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  RECT outer{0, 0, frame_.clientWidth, frame_.clientHeight};
  // The frame gives the client size, so border and title bar are added around it. For a client of
  // 400 x 300, edges of 8 and a top of 31 give -8, -31, 408, 308, which is 416 x 339 outside.
  AdjustWindowRectEx(&outer, frame_.style, FALSE, 0);
  const RECT bounds{frame_.position.x, frame_.position.y, frame_.position.x + outer.right - outer.left,
                    frame_.position.y + outer.bottom - outer.top};
  // Needed before the components are made, because a label measures its text in this font during
  // its own creation.
  font_ = CreateDefaultFont();
  // Every window after the main one is owned by it: the program keeps one taskbar button, and the main window
  // cannot come up over a modal window of its own.
  const TForm* mainForm = host.MainForm();
  const HWND owner = mainForm && mainForm != this ? mainForm->Handle() : nullptr;
  CreateHandle(0, frame_.className, frame_.caption, frame_.style, bounds, owner, 0);
  SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(host.Icon()));
  SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(host.SmallIcon()));

  CreateComponents();
  if (OnCreate) GuardedCall([this] { OnCreate(*this); });
  // Last, so that whatever the creation handler placed in design pixels is scaled too.
  ScaleLayout(kDesignDpi, ScreenDpi());
}

void TForm::Show() {
  CompleteComponents();
  if (!shownBefore_ && frame_.centred) {
    RECT outer;
    GetWindowRect(Handle(), &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Later showings keep the place that the player left the window at.
  if (!shownBefore_ && !frame_.centred) KeepInsideWorkArea(Handle());
  shownBefore_ = true;
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
  if (!savedFocus_) FocusFirstControl();
}

void TForm::Hide() { ShowWindow(Handle(), SW_HIDE); }

void TForm::Close() {
  if (modal_) {
    // Only the result is set: the loop in ShowModal ends on it and hides the window in the right
    // order.
    modalResult_ = mrCancel;
  } else if (host_->MainForm() == this) {
    host_->Terminate();
  } else {
    Hide();
  }
}

int TForm::ShowModal() {
  // Before any window is disabled, so that a failure leaves the program as it was.
  CompleteComponents();
  TForm* mainForm = host_->MainForm();
  const bool disableMain = mainForm && mainForm != this && IsWindowEnabled(mainForm->Handle());
  if (disableMain) EnableWindow(mainForm->Handle(), FALSE);
  modal_ = true;
  modalResult_ = mrNone;
  Show();
  while (modalResult_ == mrNone && !host_->Terminated()) host_->ServeNextMessage();
  modal_ = false;
  // The main window must be enabled again before this one hides, or the system activates some other program.
  if (disableMain) EnableWindow(mainForm->Handle(), TRUE);
  Hide();
  if (disableMain) SetForegroundWindow(mainForm->Handle());
  return modalResult_;
}

void TForm::UseCursor(Cursor cursor) {
  cursor_ = cursor;
  // The cursor is shared by the whole screen, so it is touched only while the mouse is over this
  // window.
  if (MouseIsOver(Handle())) SetCursor(LoadCursorW(nullptr, cursor == Cursor::HourGlass ? IDC_WAIT : IDC_ARROW));
}

void TForm::CompleteComponents() {
  if (componentsComplete_) return;
  // These controls were scaled in Create and must not be scaled twice: at 144 dpi a design width
  // of 100 is already 150 and would grow to 225.
  std::vector<HWND> earlier;
  for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    earlier.push_back(child);
  CreateComponentsOnFirstShowing();
  componentsComplete_ = true;
  if (dpi_ == kDesignDpi) return;
  for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (std::find(earlier.begin(), earlier.end(), child) == earlier.end()) ScaleChild(child, kDesignDpi, dpi_);
  }
}

void TForm::ScaleLayout(int fromDpi, int toDpi) {
  if (fromDpi == toDpi) return;
  dpi_ = toDpi;
  for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    ScaleChild(child, fromDpi, toDpi);
  RECT client;
  GetClientRect(Handle(), &client);
  RECT outer{0, 0, MulDiv(client.right, toDpi, fromDpi), MulDiv(client.bottom, toDpi, fromDpi)};
  AdjustWindowRectEx(&outer, frame_.style, FALSE, 0);
  SetWindowPos(Handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::ScaleChild(HWND child, int fromDpi, int toDpi) {
  RECT bounds;
  GetWindowRect(child, &bounds);
  // GetWindowRect answers in screen coordinates, MoveWindow expects the parent's client
  // coordinates; the rectangle is converted as two points.
  MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&bounds), 2);
  MoveWindow(child, MulDiv(bounds.left, toDpi, fromDpi), MulDiv(bounds.top, toDpi, fromDpi),
             MulDiv(bounds.right - bounds.left, toDpi, fromDpi), MulDiv(bounds.bottom - bounds.top, toDpi, fromDpi),
             FALSE);
  // A label replaces the scaled size with the measured size of its text.
  if (auto* control = dynamic_cast<TControl*>(Window::FromHandle(child))) control->AdjustSize();
}

void TForm::FocusFirstControl() {
  for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
      SetFocus(child);
      return;
    }
  }
}

// Answers the dialog manager's question on Enter: a focused push button goes before the form's
// default button, and 0 means there is none.
LRESULT TForm::DefaultButtonId() const {
  const HWND focus = GetFocus();
  if (focus && GetParent(focus) == Handle()) {
    const auto* control = dynamic_cast<const TControl*>(Window::FromHandle(focus));
    if (control && control->IsPushButton()) return MAKELRESULT(control->Id(), DC_HASDEFID);
  }
  return defaultButton_ ? MAKELRESULT(defaultButton_->Id(), DC_HASDEFID) : 0;
}

void TForm::OnCommand(HWND control, WORD code) {
  // Our controls only; the keyboard's IDOK and IDCANCEL without a control, as Escape sends, mean nothing.
  if (!control) return;
  if (auto* own = dynamic_cast<TControl*>(Window::FromHandle(control))) own->Notify(code);
}

void TForm::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (auto* control = dynamic_cast<TControl*>(Window::FromHandle(item.hwndItem))) control->DrawItem(item);
}

// A plain window forgets its focused control when it loses activation; this one keeps it, as a dialog does.
bool TForm::OnActivate(bool active) {
  if (!active) {
    const HWND focus = GetFocus();
    if (focus && IsChild(Handle(), focus)) savedFocus_ = focus;
    return true;
  }
  // With no remembered control, or one destroyed since, the message goes on to the base class.
  if (!savedFocus_ || !IsWindow(savedFocus_)) return false;
  SetFocus(savedFocus_);
  return true;
}

// A child's default handling asks its parent first, so true here also keeps the controls from
// setting their own cursor.
bool TForm::OnSetCursor() {
  if (cursor_ != Cursor::HourGlass) return false;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  return true;
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case DM_GETDEFID:
      return DefaultButtonId();
    case WM_CLOSE:
      Close();
      return 0;
    case WM_ACTIVATE:
      if (OnActivate(LOWORD(wParam) != WA_INACTIVE)) return 0;
      break;
    case WM_SETCURSOR:
      if (OnSetCursor()) return TRUE;
      break;
    case WM_DPICHANGED:
      // From the present density, not the design one: going from 120 to 144, a width of 125
      // becomes 150.
      ScaleLayout(dpi_, LOWORD(wParam));
      return 0;
  }
  return Window::HandleMessage(message, wParam, lParam);
}
