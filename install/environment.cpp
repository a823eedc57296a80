#include "install/environment.h"

#include "base/utf16.h"

#include <windows.h>

std::string EnvironmentVariable(const std::string& name) {
  const std::wstring wideName = Utf8ToUtf16(name);
  std::wstring value;
  DWORD length = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  // The value may change between the two calls; a result that no longer fits asks again.
  while (length > value.size()) {
    value.resize(length);
    length = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
  }
  value.resize(length);
  return Utf16ToUtf8(value);
}
