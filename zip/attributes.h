// What an extracted file or folder takes from its entry besides the data: the FAT attribute bits, read as the
// entry's host wrote them, and the modification time.
#pragma once

#include "zip/dos_time.h"
#include "zip/zip_entry.h"

#include <cstdint>
#include <optional>
#include <string>

// The FAT attribute bits that the entry's host and attributes give; 0 for none. DOS, OS/2, NTFS and VFAT hosts
// write FAT bits themselves; Unix and macOS hosts a file mode, turned into bits by ZipUnixAttrsToFatAttrs; any
// other host's attributes are not used.
uint32_t FatAttributes(const TZipFileEntry& entry);

// FAT attribute bits for a Unix mode: archive always, hidden for dot names, the type's bit, read-only when the
// owner may not write. `name` is the entry's last name component.
uint32_t ZipUnixAttrsToFatAttrs(const std::string& name, uint32_t mode);

// The entry's time, unless the DOS format cannot hold it (before 1980, after 2099): the file keeps its own then.
std::optional<LocalDateTime> ModificationTime(const TZipFileEntry& entry);
