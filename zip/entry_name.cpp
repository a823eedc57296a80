#include "zip/entry_name.h"

#include "base/ascii.h"
#include "zip/partial_name.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// A component that ends in a dot or a space: Windows drops them from a name it normalises and keeps them in a
// name with the long-name prefix, so the same entry would write one file below the long-name length and another
// above it ("x.txt." there, "x.txt" here), and POSIX would keep them always. That covers ".." and every other run
// of dots and spaces that Windows would read as the parent folder. "." alone names the folder it stands in.
bool EndsInDotOrSpace(std::string_view component) {
  return component != "." && !component.empty() && (component.back() == '.' || component.back() == ' ');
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
    if (AsciiEqualIgnoringCase(base, device)) return true;
  }
  if (base.size() < 4) return false;
  const std::string_view prefix = base.substr(0, 3);
  if (!AsciiEqualIgnoringCase(prefix, "COM") && !AsciiEqualIgnoringCase(prefix, "LPT")) return false;
  const std::string_view digit = base.substr(3);
  static constexpr std::array<std::string_view, 3> kSuperscripts = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') ||
         std::find(kSuperscripts.begin(), kSuperscripts.end(), digit) != kSuperscripts.end();
}

// A component that Windows would take for one of the extraction's partial files: their suffix, in any letter case.
bool IsPartialFileComponent(std::string_view component) {
  const std::string_view suffix = kPartialSuffix;
  return component.size() >= suffix.size() &&
         AsciiEqualIgnoringCase(component.substr(component.size() - suffix.size()), suffix);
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

// Absolute, drive-qualified, escaping through a parent component, ending in a dot or a space, naming a device or
// an NTFS stream (a colon anywhere: no Windows file name holds one), cut short by a NUL byte at the system call, or
// taken by a partial file: any of these could write outside the output folder, write another file on each platform
// or lose the entry's data or the player's.
bool IsUnsafeName(const std::string& name) {
  if (name.find('\0') != std::string::npos || name.find(':') != std::string::npos) return true;
  if (!name.empty() && name[0] == '\\') return true;
  return AnyComponent(name, [](std::string_view component) {
    return EndsInDotOrSpace(component) || IsDeviceComponent(component) || IsPartialFileComponent(component);
  });
}

bool NamesOutputFolder(const std::string& name) {
  return !AnyComponent(name, [](std::string_view component) { return !component.empty() && component != "."; });
}
