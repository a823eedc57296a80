#include "install/shell.h"

#include "base/system_error_text.h"
#include "base/utf16.h"
#include "install/messages.h"
#include "install/script_start_error.h"

#include <shellapi.h>

namespace {

// The shell's codes are its own or the system's error codes (install/messages.h).
std::string ShellFailureText(int code) {
  for (const install_messages::ShellErrorText& own : install_messages::kShellErrorTexts) {
    if (own.code == code) return own.text;
  }
  return SystemErrorText(static_cast<unsigned long>(code));
}

}  // namespace

void LaunchScript(HWND owner, const std::string& scriptName) {
  // The shell returns a number in the handle's place: above 32 the script started, otherwise why it did not.
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteA(owner, nullptr, scriptName.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) throw EScriptStartError(scriptName, ShellFailureText(static_cast<int>(result)));
}

void OpenUrl(const std::string& url) {
  ShellExecuteW(nullptr, nullptr, Utf8ToUtf16(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
