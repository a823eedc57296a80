#include "app/application.h"

#include "app/error_box.h"
#include "app/messages.h"
#include "base/buffer_text.h"
#include "base/utf16.h"
#include "gui/com_init.h"
#include "gui/error_boundary.h"

TApplication Application;

namespace {

// The exit code of a program whose start-up failed with an unhandled exception, once the error box has shown it.
constexpr int kStartupFailureExitCode = 217;

std::string ExecutableTitle() {
  const std::wstring path =
      BufferText([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
  const size_t nameStart = path.find_last_of(L"\\/") + 1;  // npos + 1 is 0: a bare name
  std::wstring name = path.substr(nameStart);
  const size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) name.resize(dot);
  return Utf16ToUtf8(name);
}

IconHandle LoadMainIcon(int sizeMetric) {
  const int size = GetSystemMetrics(sizeMetric);
  return IconHandle(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, 0)));
}

// The application's windows, destroyed when the scope ends however it ends: made after COM, they go before it.
class FormsScope {
public:
  FormsScope() = default;
  FormsScope(const FormsScope&) = delete;
  FormsScope& operator=(const FormsScope&) = delete;
  ~FormsScope() { Application.DestroyForms(); }
};

// Enter is a command key only when pressed alone: with Shift or Ctrl held it goes to the focused control as typed,
// so it clicks neither the focused button nor the default one.
bool IsModifiedEnter(const MSG& message) {
  return message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
         (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0);
}

}  // namespace

void TApplication::Initialize() {
  SetErrorHandler([](const std::string& message) { Application.HandleException(message); });
  title_ = ExecutableTitle();
  icon_ = LoadMainIcon(SM_CXICON);
  smallIcon_ = LoadMainIcon(SM_CXSMICON);
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) forms_.pop_back();
  mainForm_ = nullptr;
}

TApplication::~TApplication() {
  // The windows go before the icons they show.
  DestroyForms();
}

void TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  while (!terminated_) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        terminated_ = true;
        break;
      }
      Dispatch(message);
    }
    if (!terminated_) WaitMessage();
  }
}

void TApplication::ServeNextMessage() {
  MSG message;
  if (!GetMessageW(&message, nullptr, 0, 0)) {
    terminated_ = true;
    return;
  }
  Dispatch(message);
}

void TApplication::Dispatch(MSG& message) {
  GuardedCall([&] {
    const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && !IsModifiedEnter(message) && dynamic_cast<TForm*>(Window::FromOwnClassHandle(root)) &&
        IsDialogMessageW(root, &message))
      return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  });
}

void TApplication::HandleException(const std::string& message) {
  if (showingError_) ExitProcess(0);
  showingError_ = true;
  const HWND owner = GetActiveWindow();
  const ErrorBoxChoice choice = ShowErrorBox(owner, title_, app_messages::ErrorBoxText(message));
  showingError_ = false;
  if (choice == ErrorBoxChoice::Abort) ExitProcess(0);
}

int RunApplication(void (*createForms)()) {
  // The pictures are decoded with WIC, a COM service; the windows go while it still serves them.
  const ComInitialization com;
  const FormsScope forms;
  const bool ran = GuardedCall([createForms] {
    Application.Initialize();
    createForms();
    Application.Run();
  });
  return ran ? 0 : kStartupFailureExitCode;
}
