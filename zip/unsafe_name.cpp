#include "zip/unsafe_name.h"

#include "base/ascii.h"
#include "zip/file_system.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// A component that Windows would read as the parent folder: "..", and since Windows drops trailing dots and
// spaces from a component, any other run of only dots and spaces holding two dots or more.
bool IsParentComponent(std::string_view component) {
  return component.find_first_not_of(". ") == std::string_view::npos &&
         std::count(component.begin(), component.end(), '.') >= 2;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// A component that Windows opens as a device: data written there is lost, and a serial port can block the
// program. Windows drops trailing dots and spaces, ignores an extension (everything from the first dot) and
// spaces before it. COM and LPT count with the digits 1 to 9 and the superscripts 1, 2 and 3 (in
// UTF-8, since names reach Windows as UTF-8); COM0 and LPT0 are plain files to Windows.
bool IsDeviceComponent(std::string_view component) {
  const size_t end = component.find('.');
  std::string_view base = component.substr(0, end);
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const std::string_view device : kDevices) {
    if (EqualsIgnoringCase(base, device)) return true;
  }
  if (base.size() < 4) return false;
  const std::string_view prefix = base.substr(0, 3);
  if (!EqualsIgnoringCase(prefix, "COM") && !EqualsIgnoringCase(prefix, "LPT")) return false;
  const std::string_view digit = base.substr(3);
  static constexpr std::array<std::string_view, 3> kSuperscripts = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') ||
         std::find(kSuperscripts.begin(), kSuperscripts.end(), digit) != kSuperscripts.end();
}

// A component that Windows would take for one of the extraction's partial files: their suffix, in any letter case,
// before trailing dots and spaces, which Windows drops.
bool IsPartialFileComponent(std::string_view component) {
  const std::string_view suffix = kPartialSuffix;
  const size_t end = component.find_last_not_of(". ");
  const std::string_view kept = component.substr(0, end == std::string_view::npos ? 0 : end + 1);
  return kept.size() >= suffix.size() && EqualsIgnoringCase(kept.substr(kept.size() - suffix.size()), suffix);
}

// Calls `visit` with each component between "\" separators, the empty ones included, until it returns true;
// yields whether one did.
template <typename Visit>
bool AnyComponent(std::string_view name, Visit visit) {
  size_t start = 0;
  for (size_t sep = name.find('\\');; sep = name.find('\\', start)) {
    if (visit(name.substr(start, sep == std::string_view::npos ? sep : sep - start))) return true;
    if (sep == std::string_view::npos) return false;
    start = sep + 1;
  }
}

}  // namespace

// Absolute, drive-qualified, escaping through a parent component, naming a device or an NTFS stream (a colon
// anywhere: no Windows file name holds one), cut short by a NUL byte at the system call, or taken by a partial
// file: any of these could write outside the output folder or lose the entry's data or the player's.
bool IsUnsafeName(const std::string& name) {
  if (name.find('\0') != std::string::npos || name.find(':') != std::string::npos) return true;
  if (!name.empty() && name[0] == '\\') return true;
  return AnyComponent(name, [](std::string_view component) {
    return IsParentComponent(component) || IsDeviceComponent(component) || IsPartialFileComponent(component);
  });
}

bool NamesOutputFolder(const std::string& name) {
  return !AnyComponent(name, [](std::string_view component) { return !component.empty() && component != "."; });
}
