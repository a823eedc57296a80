/*
 * Fetches the system's message for an error code and returns it as UTF-8, or empty text when the
 * lookup yields nothing.
 */
#include "base/messages.h"

#include "base/handles.h"
#include "base/utf16.h"

#include <windows.h>

namespace {

constexpr std::size_t kMaxLength = 255;

}  // namespace

std::string SystemErrorText(unsigned long code) {
  wchar_t* allocated = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&allocated), 0, nullptr);
  const LocalMemory<wchar_t> owner(allocated);
  std::wstring_view text(allocated, length);
  // The cut comes first, so a line break is removed only where it ends the first 255 units.
  if (text.size() > kMaxLength) text = text.substr(0, kMaxLength);
  if (text.size() >= 2 && text.substr(text.size() - 2) == L"\r\n") text.remove_suffix(2);
  return Utf16ToUtf8(text);
}
