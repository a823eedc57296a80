// The ZIP reader's message texts, each formatted here and nowhere else. Numbers print in full decimal; entry
// names print with their control characters shown as "?".
#pragma once

#include "base/messages.h"

#include <cstdint>
#include <string>

namespace zip_messages {

inline std::string ChangingNotAllowed() { return "Changing output file name is not allowed while (un)zipping."; }
inline std::string NoArchiveFileName() { return "No archive filename for examine operation."; }
// The archive's own name goes in exactly as given, unlike the entry names below, which pass
// through PrintableName first.
inline std::string CorruptZipFile(const std::string& fileName) { return "Corrupt ZIP file " + fileName + "."; }
// Because the offset is unsigned, a value above INT64_MAX prints as itself and not as a negative
// number: 2^63 gives 9223372036854775808 beside the maximum 9223372036854775807.
inline std::string OffsetTooLarge(uint64_t offset) {
  return "Position/offset " + std::to_string(offset) + " is larger than maximum supported " +
         std::to_string(INT64_MAX) + ".";
}
inline std::string SplitDirectory() { return "A central directory split over multiple disks is unsupported."; }
// The count is 64 bits wide, as in the Zip64 end record, so a huge total prints in full beside the
// limit of 2147483647.
inline std::string TooManyEntries(uint64_t count) {
  return "Encountered " + std::to_string(count) + " file entries; maximum supported is " + std::to_string(INT32_MAX) +
         ".";
}
inline std::string EncryptionUnsupported(const std::string& name) {
  return "Cannot unzip item \"" + PrintableName(name) + "\" : encryption is not supported.";
}
inline std::string PatchSetsUnsupported(const std::string& name) {
  return "Cannot unzip item \"" + PrintableName(name) + "\" : Patch sets are not supported.";
}
inline std::string UnsafeFileName(const std::string& name) {
  return "Cannot unzip item \"" + PrintableName(name) + "\" : unsafe file name.";
}
inline std::string OverlappingEntry(const std::string& name) {
  return "Cannot unzip item \"" + PrintableName(name) +
         "\" : its data overlaps another entry or the central directory.";
}
// Prints the bare method number, 0 to 65535, with no full stop after it.
inline std::string UnsupportedCompression(uint16_t method) {
  return "Unsupported compression format " + std::to_string(method);
}
// The parts print unpadded and unchecked, so an impossible date shows as it was read: 2023, 2, 30
// starts the text with "2023-2-30".
inline std::string InvalidDate(int year, int month, int day) {
  return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) +
         " is not a valid date specification";
}
// The ".0" is fixed text, as no fraction of a second is passed in: 24, 0, 0 starts the text with
// "24:0:0.0".
inline std::string InvalidTime(int hour, int minute, int second) {
  return std::to_string(hour) + ":" + std::to_string(minute) + ":" + std::to_string(second) +
         ".0 is not a valid time specification";
}
// The name stands without quotes here, unlike in the "Cannot unzip item" texts.
inline std::string InvalidCrc(const std::string& name) {
  return "Invalid CRC checksum while unzipping " + PrintableName(name) + ".";
}

}  // namespace zip_messages
