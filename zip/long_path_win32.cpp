#include "zip/long_path_win32.h"

#include "base/buffer_text.h"
#include "base/utf16.h"

#include <windows.h>

#include <algorithm>

namespace {

// The system's prefixes: a long local name, a long network name (in place of the leading "\\"), a device.
constexpr std::string_view kLongPrefix = "\\\\?\\";
constexpr std::string_view kLongUncPrefix = "\\\\?\\UNC\\";
constexpr std::string_view kDevicePrefix = "\\\\.\\";
constexpr std::string_view kNetworkPrefix = "\\\\";

bool StartsWith(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

// The prefixes are ASCII, so a UTF-16 name begins with one when its first units are the prefix's bytes.
bool StartsWith(std::wstring_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), name.begin());
}

}  // namespace

std::wstring FullPathName(const std::wstring& name) {
  return BufferText([&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(name.c_str(), size, buffer, nullptr); });
}

std::string FixLongFilename(const std::string& name) {
  if (StartsWith(name, kLongPrefix) || StartsWith(name, kDevicePrefix)) return name;
  const std::wstring wide = Utf8ToUtf16(name);
  // The prefix switches the system's normalisation off, so the name is normalised first: every name then means
  // above the long-name length what it means below it. A short name whose full form is short as well goes as
  // it is, and the system does the same itself.
  const std::wstring full = FullPathName(wide);
  if (full.empty() || (wide.size() <= kMaxPlainName && full.size() <= kMaxPlainName)) return name;
  if (StartsWith(full, kLongPrefix) || StartsWith(full, kDevicePrefix)) return Utf16ToUtf8(full);
  if (StartsWith(full, kNetworkPrefix)) return std::string(kLongUncPrefix) + Utf16ToUtf8(full.substr(2));
  return std::string(kLongPrefix) + Utf16ToUtf8(full);
}

size_t RootLength(std::wstring_view name) {
  const bool longUnc = StartsWith(name, kLongUncPrefix);
  const bool prefixed = !longUnc && (StartsWith(name, kLongPrefix) || StartsWith(name, kDevicePrefix));
  if (longUnc || (!prefixed && StartsWith(name, kNetworkPrefix))) {
    // Neither the server nor the share is a folder that could be created.
    const size_t serverStart = longUnc ? kLongUncPrefix.size() : kNetworkPrefix.size();
    const size_t beforeShare = name.find_first_of(L"\\/", serverStart);
    if (beforeShare == std::wstring_view::npos) return name.size();
    return std::min(name.find_first_of(L"\\/", beforeShare + 1), name.size());
  }
  const size_t drive = prefixed ? kLongPrefix.size() : 0;  // the device prefix is as long
  return name.size() >= drive + 2 && name[drive + 1] == L':' ? drive + 2 : drive;
}
