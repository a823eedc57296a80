/*
 * Converts both UTF-8 texts to UTF-16, because MessageBoxW takes wide strings.
 */
#include "install/message_dialog.h"

#include "base/utf16.h"

void ShowWarningMessage(HWND owner, const std::string& caption, const std::string& text) {
  MessageBoxW(owner, Utf8ToUtf16(text).c_str(), Utf8ToUtf16(caption).c_str(), MB_OK | MB_ICONWARNING);
}
