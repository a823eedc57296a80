// The base of every window the program makes, top-level windows and controls alike.
//
// Our own window classes share one window procedure: it ties the native window to its object through the
// window's user data at WM_NCCREATE and forwards every message to the virtual HandleMessage. Exceptions stop
// there and go to the error boundary, so none unwinds through user32. Controls of the system's classes
// (buttons, edits, lists, labels) carry the same user data, set right after creation, so that their parent can
// hand their notifications back to them.
#pragma once

#include <windows.h>

#include <string>

class Window {
public:
  // The native window points at this object, so the object neither copies nor moves.
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND Handle() const { return handle_; }
  // The object tied to a window that we made; only for windows known to be ours (a form's own children).
  static Window* FromHandle(HWND handle);
  // The object of a window of one of our own classes; null for any other window of the thread, whose user data
  // may mean something else.
  static Window* FromOwnClassHandle(HWND handle);

  std::string Text() const;
  void SetText(const std::string& text);

protected:
  Window() = default;

  // Registers one of our classes once per process; a second call with the same name does nothing.
  static void RegisterWindowClass(const wchar_t* className, UINT classStyle, HBRUSH background);
  // Makes the native window. Fails with an exception naming the class when the system refuses.
  void CreateHandle(DWORD exStyle, const wchar_t* className, const std::string& text, DWORD style, const RECT& bounds,
                    HWND parent, int id);

  // Our classes only: every message arrives here. The default is the system's default handling.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
  static LRESULT CALLBACK WindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

  HWND handle_ = nullptr;
};
