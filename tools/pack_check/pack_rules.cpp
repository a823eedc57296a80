#include "tools/pack_check/pack_rules.h"

#include "base/messages.h"
#include "zip/attributes.h"
#include "zip/records.h"

#include <cwctype>
#include <vector>

namespace {

// Windows takes a name component of at most 255 UTF-16 units, on every file system it installs to.
constexpr size_t kMaxComponentUnits = 255;

std::string Quoted(const std::string& name) { return "\"" + PrintableName(name) + "\""; }

std::string UnpackedPastBound() {
  return "the entries unpack to more than " + std::to_string(kMaxUnpackedBytes) +
         " bytes (4 GiB), more than a pack may hold";
}

// The code points of a UTF-8 name, one unit per code point; a byte that is not part of a well-formed sequence
// stands for itself, in the range of lone surrogates, which no well-formed sequence yields.
std::u32string Decode(const std::string& name) {
  std::u32string points;
  for (size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool wellFormed = length != 0 && i + length <= name.size();
    for (size_t k = 1; wellFormed && k < length; ++k) {
      const auto next = static_cast<unsigned char>(name[i + k]);
      wellFormed = (next >> 6) == 0x2;
      point = (point << 6) | (next & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    wellFormed = wellFormed && point >= kLeast[length] && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
    if (!wellFormed) {
      points.push_back(0xDC00 + lead);
      ++i;
      continue;
    }
    points.push_back(point);
    i += length;
  }
  return points;
}

size_t Utf16Units(const std::string& component) {
  size_t units = 0;
  for (const char32_t point : Decode(component)) units += point > 0xFFFF ? 2 : 1;
  return units;
}

// Windows compares names by their UTF-16 units in upper case, so characters beyond the 16-bit range keep their
// case.
std::u32string Folded(const std::string& name) {
  std::u32string points = Decode(name);
  for (char32_t& point : points) {
    if (point <= 0xFFFF) point = static_cast<char32_t>(std::towupper(static_cast<wint_t>(point)));
  }
  return points;
}

// The components of a name as both builds resolve them: empty ones and "." take nothing away.
std::vector<std::string> Components(const std::string& outputName) {
  std::vector<std::string> components;
  size_t start = 0;
  for (size_t sep = outputName.find('\\');; sep = outputName.find('\\', start)) {
    const std::string component = outputName.substr(start, sep == std::string::npos ? sep : sep - start);
    if (!component.empty() && component != ".") components.push_back(component);
    if (sep == std::string::npos) return components;
    start = sep + 1;
  }
}

}  // namespace

void CheckDirectorySizes(const TFullZipFileEntries& entries) {
  uint64_t said = 0;
  for (size_t i = 0; i < entries.Count(); ++i) {
    const auto size = static_cast<uint64_t>(entries.GetFZ(i).Size);
    said = size > kMaxUnpackedBytes - said ? kMaxUnpackedBytes + 1 : said + size;
  }
  if (said > kMaxUnpackedBytes) {
    throw EPackRefused("the central directory's sizes add up to more than " + std::to_string(kMaxUnpackedBytes) +
                       " bytes (4 GiB), more than a pack may hold");
  }
}

void CheckUnpackedSoFar(uint64_t unpacked) {
  if (unpacked > kMaxUnpackedBytes) throw EPackRefused(UnpackedPastBound());
}

void PackRules::Check(const TFullZipFileEntry& entry, const std::string& outputName, bool folder) {
  // The installer refuses to replace a read-only file, so such a file installs once and fails every later run. A
  // read-only folder is no such obstacle: Windows lets files be made in it, and the Linux build gives folders no
  // attributes.
  if (!folder && (FatAttributes(entry) & fat_attributes::kReadOnly)) {
    throw EPackRefused("it is read-only, so a second installation could not write over it");
  }
  const std::vector<std::string> components = Components(outputName);
  if (components.empty()) throw EPackRefused("a file entry cannot be named as the game folder itself");
  std::string spelling;
  for (size_t i = 0; i < components.size(); ++i) {
    if (Utf16Units(components[i]) > kMaxComponentUnits) {
      throw EPackRefused(Quoted(components[i]) + " is longer than the " + std::to_string(kMaxComponentUnits) +
                         " UTF-16 units that Windows takes in one name");
    }
    spelling += (i == 0 ? "" : "\\") + components[i];
    Note(entry.GetArchiveFileName(), spelling, folder || i + 1 < components.size());
  }
}

void PackRules::Note(const std::string& entry, const std::string& spelling, bool folder) {
  const auto [found, added] = seen_.try_emplace(Folded(spelling), Seen{spelling, folder, entry});
  if (added) return;
  const Seen& seen = found->second;
  if (seen.spelling != spelling) {
    throw EPackRefused(Quoted(spelling) + " and " + Quoted(seen.spelling) + " of entry " + Quoted(seen.entry) +
                       " differ only in letter case: Windows would install them as one, Linux as two");
  }
  if (seen.folder != folder) {
    throw EPackRefused(Quoted(spelling) + " is a " + (folder ? "folder" : "file") + " here and a " +
                       (seen.folder ? "folder" : "file") + " in entry " + Quoted(seen.entry) +
                       ": no folder can hold both");
  }
}
