// A small ZIP writer for the tests: builds archives entry by entry, with every header field the reader looks at
// under the test's control, and tells where each record landed so that a test can damage one named field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

// Field offsets inside the records, for patching.
namespace field {
constexpr size_t kLocalFlags = 6;
constexpr size_t kLocalMethod = 8;
constexpr size_t kLocalCrc = 14;
constexpr size_t kLocalCompressedSize = 18;
constexpr size_t kLocalSize = 22;
constexpr size_t kCentralSignature = 0;
constexpr size_t kCentralFlags = 8;
constexpr size_t kCentralCrc = 16;
constexpr size_t kCentralTime = 12;
constexpr size_t kCentralDate = 14;
constexpr size_t kEndEntriesThisDisk = 8;
constexpr size_t kEndTotalEntries = 10;
constexpr size_t kEndDirectoryOffset = 16;
constexpr size_t kZip64EntriesThisDisk = 24;
constexpr size_t kZip64TotalEntries = 32;
constexpr size_t kLocatorZip64Offset = 8;
}  // namespace field

constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

struct Entry {
  std::string name;
  std::string data;  // the content; compressed by the writer for method 8
  uint16_t method = kDeflated;
  uint16_t flags = 0;
  std::optional<uint16_t> localFlags;     // when the local header's flags differ
  std::optional<std::string> localName;   // when the local header's name differs
  uint16_t versionMadeBy = 20;            // host system in the high byte
  uint32_t externalAttributes = 0;
  uint16_t dosTime = 0x5A3C;              // 11:17:56
  uint16_t dosDate = 0x5A8F;              // 2025-04-15
  std::string centralExtra;
  std::string localExtra;
  bool dataDescriptor = false;            // flag bit 3, local CRC and sizes 0, descriptor after the data
  std::optional<std::string> payload;     // written as the entry's data instead of the encoded content
  std::optional<uint32_t> crc;            // instead of the content's CRC-32, in both headers
};

struct Options {
  std::string comment;
  std::string trailing;  // bytes after the end record (and its comment)
  bool zip64 = false;    // Zip64 end record and locator; the classic record then holds all ones
};

struct Archive {
  std::string bytes;
  std::vector<size_t> local;    // offset of each local header
  std::vector<size_t> central;  // offset of each central header
  size_t zip64Record = 0;
  size_t locator = 0;
  size_t endRecord = 0;
};

Entry Stored(std::string name, std::string data);
Entry Deflated(std::string name, std::string data);

Archive Build(const std::vector<Entry>& entries, const Options& options = {});

std::string Le16(uint16_t value);
std::string Le32(uint32_t value);
std::string Le64(uint64_t value);
void Put16(std::string& bytes, size_t at, uint16_t value);
void Put32(std::string& bytes, size_t at, uint32_t value);
void Put64(std::string& bytes, size_t at, uint64_t value);

std::string Deflate(const std::string& data);
uint32_t Crc(const std::string& data);
std::string ExtraBlock(uint16_t id, const std::string& data);
std::string UnicodePathBlock(const std::string& storedName, const std::string& utf8Name, uint8_t version = 1);

}  // namespace fixture
