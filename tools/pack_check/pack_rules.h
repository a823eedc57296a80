// What the pack check refuses beyond the reader's own refusals: an archive that the installer would put into the
// game folder once but not again over itself, or that its Windows and Linux builds would put there differently.
// Each refusal is an EPackRefused whose text says why; the check names the entry in front of it.
#pragma once

#include "base/errors.h"
#include "zip/zip_entry.h"

#include <cstdint>
#include <map>
#include <string>

class EPackRefused : public Exception {
  using Exception::Exception;
};

// The most that a pack's entries may unpack to, all together: the check decodes every byte, so a small archive
// that inflates without end would otherwise keep it busy without end, and no real pack comes near it.
inline constexpr uint64_t kMaxUnpackedBytes = uint64_t{4} << 30;

// The bound against the central directory's sizes, before anything is decoded.
void CheckDirectorySizes(const TFullZipFileEntries& entries);

// The bound against what the decoding actually yields, since the directory may say less than the data holds.
void CheckUnpackedSoFar(uint64_t unpacked);

// The rules for each entry that the reader accepted, in the archive's order.
class PackRules {
public:
  // `outputName` is the entry's name as the reader writes it, components separated by "\"; `folder` tells a
  // folder entry from a file entry.
  void Check(const TFullZipFileEntry& entry, const std::string& outputName, bool folder);

private:
  struct Seen {
    std::string spelling;  // the components as the first entry that used them wrote them
    bool folder;
    std::string entry;  // that entry's name, for the message
  };

  // Records one name, the entry's own or one of the folders it implies.
  void Note(const std::string& entry, const std::string& spelling, bool folder);

  // By the name as Windows compares names: each UTF-16 unit in upper case.
  std::map<std::u32string, Seen> seen_;
};
