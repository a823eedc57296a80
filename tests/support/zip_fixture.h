// A small ZIP writer for the tests: builds archives entry by entry, with every header field the reader looks at
// under the test's control, and tells where each record landed so that a test can damage one named field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

// The records an archive is made of, and the fields that a test damages, each with its place and width.
enum class Record { kLocal, kCentral, kZip64End, kLocator, kEnd };

struct Field {
  Record record;
  size_t offset;
  size_t width;
};

namespace field {
constexpr Field kLocalSignature{Record::kLocal, 0, 4};
constexpr Field kLocalTime{Record::kLocal, 10, 2};
constexpr Field kLocalCompressedSize{Record::kLocal, 18, 4};
constexpr Field kLocalSize{Record::kLocal, 22, 4};
constexpr Field kCentralSignature{Record::kCentral, 0, 4};
constexpr Field kCentralTime{Record::kCentral, 12, 2};
constexpr Field kCentralCompressedSize{Record::kCentral, 20, 4};
constexpr Field kCentralSize{Record::kCentral, 24, 4};
constexpr Field kCentralNameLength{Record::kCentral, 28, 2};
constexpr Field kCentralLocalHeaderOffset{Record::kCentral, 42, 4};
constexpr Field kZip64Signature{Record::kZip64End, 0, 4};
constexpr Field kZip64EntriesThisDisk{Record::kZip64End, 24, 8};
constexpr Field kZip64TotalEntries{Record::kZip64End, 32, 8};
constexpr Field kZip64DirectoryOffset{Record::kZip64End, 48, 8};
constexpr Field kLocatorZip64Offset{Record::kLocator, 8, 8};
constexpr Field kEndEntriesThisDisk{Record::kEnd, 8, 2};
constexpr Field kEndCommentLength{Record::kEnd, 20, 2};
}  // namespace field

constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

struct Entry {
  std::string name;
  std::string data;  // the content; compressed by the writer for method 8
  uint16_t method = kDeflated;
  uint16_t flags = 0;
  std::optional<uint16_t> localFlags;    // when the local header's flags differ
  std::optional<std::string> localName;  // when the local header's name differs
  uint16_t versionMadeBy = 20;           // host system in the high byte
  uint32_t externalAttributes = 0;
  uint16_t dosTime = 0x5A3C;  // 11:17:56
  uint16_t dosDate = 0x5A8F;  // 2025-04-15
  std::string centralExtra;
  std::string localExtra;
  bool dataDescriptor = false;         // flag bit 3, local CRC and sizes 0, descriptor after the data
  std::optional<std::string> payload;  // written as the entry's data instead of the encoded content
  std::optional<uint32_t> crc;         // instead of the content's CRC-32, in both headers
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

// Where the field lies in the archive: in the entry-th local or central header, or in the one record of its
// kind.
size_t OffsetOf(const Archive& archive, Field field, size_t entry = 0);
// Overwrites the field with the value (little-endian, cut to the field's width).
void Patch(Archive& archive, Field field, uint64_t value, size_t entry = 0);
// The archive's bytes with that one field changed.
std::string Patched(Archive archive, Field field, uint64_t value, size_t entry = 0);

Entry Stored(std::string name, std::string data);
Entry Deflated(std::string name, std::string data);

Archive Build(const std::vector<Entry>& entries, const Options& options = {});

std::string Le16(uint16_t value);
std::string Le32(uint32_t value);
std::string Le64(uint64_t value);

std::string Deflate(const std::string& data);
uint32_t Crc(const std::string& data);
std::string ExtraBlock(uint16_t id, const std::string& data);
std::string UnicodePathBlock(const std::string& storedName, const std::string& utf8Name, uint8_t version = 1);

}  // namespace fixture
