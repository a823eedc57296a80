#include "app_driver.h"

#include "gui/gdi.h"

#include <stdexcept>
#include <vector>

AppProcess::AppProcess(const std::wstring& exe, const std::wstring& arguments, const std::wstring& desktop) {
  std::wstring commandLine = L"\"" + exe + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  std::wstring desktopName = desktop;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!desktopName.empty()) startup.lpDesktop = desktopName.data();
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    throw std::runtime_error("cannot start the program under test");
  process_ = ChildProcess(info);
}

AppProcess::~AppProcess() {
  if (WaitForSingleObject(process_.process.get(), 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.process.get(), 1);
    // TerminateProcess only starts the ending; the wait gives the process up to five seconds to be
    // gone before the next test starts its own.
    WaitForSingleObject(process_.process.get(), 5000);
  }
}

long AppProcess::WaitForExit(DWORD milliseconds) const {
  if (WaitForSingleObject(process_.process.get(), milliseconds) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process_.process.get(), &code);
  return static_cast<long>(code);
}

TestDesktop::TestDesktop(const std::wstring& name, int width, int height) {
  std::wstring commandLine =
      L"explorer.exe /desktop=" + name + L"," + std::to_wstring(width) + L"x" + std::to_wstring(height);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    throw std::runtime_error("cannot start the desktop process");
  process_ = ChildProcess(info);
  previous_ = GetThreadDesktop(GetCurrentThreadId());
  WaitUntil([&] { return (desktop_ = OpenDesktopW(name.c_str(), 0, FALSE, GENERIC_ALL)) != nullptr; });
  const bool moved = desktop_ && SetThreadDesktop(desktop_);
  // The desktop has its size once its process has made its window.
  if (!moved ||
      !WaitUntil([&] { return GetSystemMetrics(SM_CXSCREEN) == width && GetSystemMetrics(SM_CYSCREEN) == height; })) {
    Leave();
    throw std::runtime_error("cannot move onto a test desktop of that size");
  }
}

TestDesktop::~TestDesktop() { Leave(); }

void TestDesktop::Leave() {
  SetThreadDesktop(previous_);
  if (desktop_) CloseDesktop(desktop_);
  TerminateProcess(process_.process.get(), 0);
  WaitForSingleObject(process_.process.get(), 5000);
}

namespace {

struct WindowSearch {
  DWORD processId;
  const wchar_t* className;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<WindowSearch*>(parameter);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  // TRUE goes on to the next window, FALSE below ends the enumeration at the first match. The
  // class name must match in case too.
  if (processId != search.processId || !IsWindowVisible(window) || ClassOf(window) != search.className) return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

HWND AppProcess::WaitForWindow(const wchar_t* className, DWORD milliseconds) const {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  // The search runs before the clock is looked at, so a time of 0 still looks once.
  do {
    WindowSearch search{Id(), className, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(50);
  } while (GetTickCount64() < deadline);
  return nullptr;
}

bool AppProcess::ShowsWindow(const wchar_t* className, DWORD milliseconds) const {
  return WaitForWindow(className, milliseconds) != nullptr;
}

std::wstring TextOf(HWND window) {
  // The size passed includes the null, so a text beyond 4095 characters is cut. WM_GETTEXT is sent
  // because GetWindowTextW does not read a control's text in another process.
  std::vector<wchar_t> text(4096);
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                      &length);
  return std::wstring(text.data(), length);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256];
  const int length = GetClassNameW(window, name, 256);
  return std::wstring(name, static_cast<size_t>(length));
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

RECT BoundsOf(HWND window) {
  RECT bounds;
  GetWindowRect(window, &bounds);
  // GetParent can also return the owner of a popup window, so the style is checked: only a true
  // child is converted from screen coordinates.
  if (HWND parent = GetParent(window); parent && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

// Keys typed while another window is in front would go there; Alt+F4 would even close Wine's desktop and with
// it the session's background processes.
void BringToFront(HWND window) {
  DWORD target = 0;
  GetWindowThreadProcessId(window, &target);
  const auto inFront = [&] {
    DWORD front = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &front);
    return front == target;
  };
  SetForegroundWindow(window);
  if (!WaitUntil(inFront, 2000)) throw std::runtime_error("the program's window did not come to the front");
  // The activation is the program's to handle, its focus included, before the keys come.
  AwaitHandled(window);
}

void PressKeys(HWND window, std::initializer_list<WORD> keys) {
  BringToFront(window);
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    inputs.push_back(input);
  }
  for (auto key = keys.end(); key != keys.begin();) {
    --key;
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = *key;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void MoveMouse(POINT screen) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute positions run from 0 to 65535 across the primary screen.
  input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

void PressMouse(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &input, sizeof input);
}

COLORREF AwaitScreenColour(POINT screen, COLORREF awaited) {
  COLORREF colour = CLR_INVALID;
  WaitUntil(
      [&] {
        const WindowDc desktop(nullptr);
        colour = GetPixel(desktop.get(), screen.x, screen.y);
        return colour == awaited;
      },
      2000);
  return colour;
}

bool AwaitHandled(HWND window) {
  // A click posted, the command it makes, the dialog that the command opens, and the activation around them.
  constexpr int kRoundTrips = 8;
  for (int trip = 0; trip < kRoundTrips; ++trip) {
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored)) return false;
  }
  return true;
}

// The condition is tested before the clock, so one that already holds returns at once, and it gets
// a last test after the final sleep.
bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(50);
  }
  return true;
}
