#include "install/shell.h"

#include "base/utf16.h"

#include <shellapi.h>

void LaunchScript(HWND owner, const std::string& scriptName) {
  ShellExecuteA(owner, nullptr, scriptName.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenUrl(const std::string& url) {
  ShellExecuteW(nullptr, nullptr, Utf8ToUtf16(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
