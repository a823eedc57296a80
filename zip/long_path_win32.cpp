#include "zip/long_path_win32.h"

#include <algorithm>

namespace {

// The system's prefixes: a long local name, a long network name (in place of the leading "\\"), a device.
constexpr std::string_view kLongPrefix = "\\\\?\\";
constexpr std::string_view kLongUncPrefix = "\\\\?\\UNC\\";
constexpr std::string_view kDevicePrefix = "\\\\.\\";
constexpr std::string_view kNetworkPrefix = "\\\\";

bool StartsWith(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

// The UTF-16 units of a UTF-8 name: one per sequence, two for the four-byte ones beyond the basic plane.
size_t Utf16Length(std::string_view name) {
  size_t units = 0;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;
    if (byte >= 0xF0) ++units;
  }
  return units;
}

// The prefixes are ASCII, so a UTF-16 name begins with one when its first units are the prefix's bytes.
bool StartsWith(std::wstring_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), name.begin());
}

}  // namespace

std::string FixLongFilename(const std::string& name) {
  if (Utf16Length(name) <= kMaxPlainName || StartsWith(name, kLongPrefix) || StartsWith(name, kDevicePrefix))
    return name;
  if (StartsWith(name, kNetworkPrefix)) return std::string(kLongUncPrefix) + name.substr(kNetworkPrefix.size());
  return std::string(kLongPrefix) + name;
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
