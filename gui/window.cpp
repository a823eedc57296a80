/*
 * Creates native windows and routes their messages to Window objects. CreateHandle passes the
 * object as the creation parameter, WindowProcedure stores it in the user data, and later messages
 * find it there. The tie is cut at WM_NCDESTROY, after which handle_ is null.
 */
#include "gui/window.h"

#include "base/errors.h"
#include "base/utf16.h"
#include "gui/error_boundary.h"
#include "gui/messages.h"

// For our own classes DestroyWindow re-enters WindowProcedure while this destructor runs. Derived
// parts are gone by then, so those messages reach Window::HandleMessage, not an override.
Window::~Window() {
  if (handle_) DestroyWindow(handle_);
}

Window* Window::FromHandle(HWND handle) { return reinterpret_cast<Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA)); }

// The procedure's address is compared before the user data is read, so a foreign window's value is
// never cast to a Window.
Window* Window::FromOwnClassHandle(HWND handle) {
  const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle, GWLP_WNDPROC));
  return procedure == WindowProcedure ? FromHandle(handle) : nullptr;
}

std::string Window::Text() const {
  const int length = GetWindowTextLengthW(handle_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  // The reported length can exceed the real one, so the text is cut to the count actually copied.
  text.resize(static_cast<size_t>(GetWindowTextW(handle_, text.data(), length + 1)));
  return Utf16ToUtf8(text);
}

void Window::SetText(const std::string& text) { SetWindowTextW(handle_, Utf8ToUtf16(text).c_str()); }

void Window::RegisterWindowClass(const wchar_t* className, UINT classStyle, HBRUSH background) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, className, &existing)) return;

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = classStyle;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = className;
  if (!RegisterClassExW(&windowClass)) throw Exception(gui_messages::WindowClassNotRegistered(Utf16ToUtf8(className)));
}

void Window::CreateHandle(DWORD exStyle, const wchar_t* className, const std::string& text, DWORD style,
                          const RECT& bounds, HWND parent, int id) {
  const HWND handle =
      CreateWindowExW(exStyle, className, Utf8ToUtf16(text).c_str(), style, bounds.left, bounds.top,
                      bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), this);
  if (!handle) throw Exception(gui_messages::WindowNotCreated(Utf16ToUtf8(className)));
  // A system class never sees our WM_NCCREATE; its window gets the tie here.
  handle_ = handle;
  SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // Setting handle_ here lets HandleMessage use it before CreateWindowExW has returned.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->handle_ = handle;
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  Window* self = FromHandle(handle);
  // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, have no object yet.
  if (!self) return DefWindowProcW(handle, message, wParam, lParam);
  // The window's last message; it is handled here and does not reach HandleMessage.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
    return DefWindowProcW(handle, message, wParam, lParam);
  }
  // Stays 0 when the handler throws before returning a value.
  LRESULT result = 0;
  GuardedCall([&] { result = self->HandleMessage(message, wParam, lParam); });
  return result;
}
