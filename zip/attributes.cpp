/*
 * Maps an entry's attributes to FAT bits by its host, passing FAT bits through and translating
 * Unix modes, and drops times that the DOS format cannot hold.
 */
#include "zip/attributes.h"

#include "zip/records.h"

namespace {

std::string LastComponent(const std::string& archiveName) {
  const size_t slash = archiveName.rfind('/');
  return slash == std::string::npos ? archiveName : archiveName.substr(slash + 1);
}

}  // namespace

uint32_t FatAttributes(const TZipFileEntry& entry) {
  // Settled before the host is looked at: a Unix mode of 0 would otherwise come out as archive and
  // read-only.
  if (entry.Attributes == 0) return 0;
  switch (entry.OS) {
    case zip_hosts::kFat:
    case zip_hosts::kHpfs:
    case zip_hosts::kNtfs:
    case zip_hosts::kVfat:
      return entry.Attributes;
    case zip_hosts::kUnix:
    case zip_hosts::kOsx:
      return ZipUnixAttrsToFatAttrs(LastComponent(entry.GetArchiveFileName()), entry.Attributes);
    default:
      return 0;
  }
}

uint32_t ZipUnixAttrsToFatAttrs(const std::string& name, uint32_t mode) {
  uint32_t attributes = fat_attributes::kArchive;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= fat_attributes::kHidden;
  // Type codes share bits, so the masked field is compared whole: a block device (060000) contains
  // the directory's bit (040000).
  switch (mode & unix_mode::kTypeMask) {
    case unix_mode::kDirectory:
      attributes |= fat_attributes::kDirectory;
      break;
    case unix_mode::kSymlink:
      attributes |= fat_attributes::kReparsePoint;
      break;
    case unix_mode::kFifo:
    case unix_mode::kCharDevice:
    case unix_mode::kBlockDevice:
    case unix_mode::kSocket:
      attributes |= fat_attributes::kSystem;
      break;
    default:
      break;
  }
  // Only the owner's bit counts: 0464 is read-only although the group may write.
  if ((mode & unix_mode::kOwnerWrite) == 0) attributes |= fat_attributes::kReadOnly;
  return attributes;
}

std::optional<LocalDateTime> ModificationTime(const TZipFileEntry& entry) {
  // The conversion only tests the range; the time is returned unconverted.
  if (!DateTimeToZipDateTime(entry.DateTime)) return std::nullopt;
  return entry.DateTime;
}
