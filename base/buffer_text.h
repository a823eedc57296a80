// The text that a Win32 call writes into a buffer of the caller's size, asked for again in a larger buffer until
// it fits. The calls tell that it did not by a result of at least the buffer's size: most give the size they
// need, terminating zero included (GetEnvironmentVariableW, GetFullPathNameW, GetLongPathNameW,
// GetFinalPathNameByHandleW); GetModuleFileNameW fills the buffer and gives its size. The text may also grow between
// two calls, as an environment variable can.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>

// call(buffer, size) returns the length it wrote, without the terminating zero, or 0 on failure; nothing runs
// between a failing call and the return, so GetLastError still tells why.
template <typename Call>
std::wstring BufferText(Call call) {
  std::wstring text(MAX_PATH, L'\0');
  DWORD length;
  while ((length = call(text.data(), static_cast<DWORD>(text.size()))) >= text.size()) {
    text.resize(std::max<size_t>(length, text.size() * 2));
  }
  text.resize(length);
  return text;
}
