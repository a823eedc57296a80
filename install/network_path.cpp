#include "install/network_path.h"

#include <string_view>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "\\?" and "\\." as the first component open the device namespace; any other name there is a server's.
bool IsDeviceNamespace(std::string_view afterTwoSeparators) {
  return !afterTwoSeparators.empty() && (afterTwoSeparators[0] == '?' || afterTwoSeparators[0] == '.') &&
         (afterTwoSeparators.size() == 1 || IsSeparator(afterTwoSeparators[1]));
}

// The device namespace's network root is the whole component "UNC"; a device named "UNCx" is a local one.
bool IsUncDevice(std::string_view device) {
  constexpr std::string_view kUnc = "UNC";
  if (device.size() < kUnc.size() || (device.size() > kUnc.size() && !IsSeparator(device[kUnc.size()]))) return false;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (size_t i = 0; i < kUnc.size(); ++i) {
    if (upper(device[i]) != kUnc[i]) return false;
  }
  return true;
}

}  // namespace

bool IsNetworkPath(const std::string& folder) {
  const std::string_view text(folder);
  if (text.size() < 2 || !IsSeparator(text[0]) || !IsSeparator(text[1])) return false;
  const std::string_view rest = text.substr(2);
  if (!IsDeviceNamespace(rest)) return true;
  return rest.size() > 2 && IsUncDevice(rest.substr(2));
}
