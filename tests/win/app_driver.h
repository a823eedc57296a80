// Drives a GUI program from a second process: starts it, finds its windows, reads them, types at them, and
// ends it if a test left it running.
#pragma once

#include "tests/support/handles.h"

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

class AppProcess {
public:
  // On the named desktop, when one is given (see TestDesktop), else on the caller's.
  AppProcess(const std::wstring& exe, const std::wstring& arguments = L"", const std::wstring& desktop = L"");
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;
  // A process still running is terminated, so that no test leaves one behind.
  ~AppProcess();

  DWORD Id() const { return process_.id; }
  // The exit code, or -1 when the process is still running after the wait.
  long WaitForExit(DWORD milliseconds = 5000) const;

  // A visible top-level window of the process with this class name ("#32770" for dialogs), polled until found
  // or the time is up; null then.
  HWND WaitForWindow(const wchar_t* className, DWORD milliseconds = 5000) const;
  // Whether such a window appears within the time.
  bool ShowsWindow(const wchar_t* className, DWORD milliseconds) const;

private:
  ChildProcess process_;
};

// A virtual desktop of its own, of a given size: Wine's desktop process started for it, and the calling thread
// moved onto it, so that the windows of a program started there (AppProcess's desktop) are found as usual. The
// thread goes back to its own desktop and the desktop process ends with the object. The thread must own no
// window yet.
class TestDesktop {
public:
  TestDesktop(const std::wstring& name, int width, int height);
  TestDesktop(const TestDesktop&) = delete;
  TestDesktop& operator=(const TestDesktop&) = delete;
  ~TestDesktop();

private:
  void Leave();

  ChildProcess process_;
  HDESK previous_ = nullptr;
  HDESK desktop_ = nullptr;
};

std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);
// The control with the keyboard focus in the window's thread.
HWND FocusOf(HWND window);
// The window's rectangle in its parent's client coordinates (the screen's for a top-level window).
RECT BoundsOf(HWND window);

// Brings the window to the foreground, its activation handled by the program, or throws.
void BringToFront(HWND window);
// Brings the window to the foreground, then presses and releases the keys in order (modifiers first, released
// last).
void PressKeys(HWND window, std::initializer_list<WORD> keys);
// Moves the mouse to a point on the screen, or presses or releases its left button where it is.
void MoveMouse(POINT screen);
void PressMouse(bool down);
// The colour of a screen pixel once it is the one awaited, or the last one seen when it does not become that
// within two seconds: the screen follows the other process's painting with a delay.
COLORREF AwaitScreenColour(POINT screen, COLORREF awaited);
// Returns once the window's thread has handled what was posted to it before the call, and what that made a few
// messages deep: a window that it would open is there by then. The thread handles a message sent to it only when
// it next asks for one, after the message at hand; each of the round trips sees it ask once more. Typed keys and
// the mouse reach the thread on a way of their own under Wine, later: what they do is awaited, or a key typed
// after them that shows itself. False when the thread stops answering.
bool AwaitHandled(HWND window);
// Polls the condition until it holds (true) or the time is up (false).
bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds = 5000);
