/*
 * Resolves a folder to a full path, then makes it the process's current directory.
 */
#include "install/current_directory.h"

#include "base/utf16.h"
#include "install/io_error.h"

#include <windows.h>

void EnterFolder(const std::string& folder) {
  const std::wstring text = Utf8ToUtf16(folder);
  std::wstring full(MAX_PATH, L'\0');
  DWORD length = GetFullPathNameW(text.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // A buffer too small yields the needed size including the terminator; success yields the length
  // without it, so equality also means retry.
  if (length >= full.size()) {
    full.resize(length);
    length = GetFullPathNameW(text.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0) throw EInOutError(MappedIoErrorCode(GetLastError()));
  full.resize(length);
  if (!SetCurrentDirectoryW(WithoutTrailingBackslashes(full).c_str())) {
    throw EInOutError(MappedIoErrorCode(GetLastError()));
  }
}
