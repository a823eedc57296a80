// The ZIP records the reader reads, as plain structs, and the little-endian cursor that takes them apart.
// Every record is read from the archive in one piece and then parsed field by field in the record's own order,
// so the order of the statements in the Parse functions is the layout; no offset is written down twice.
#pragma once

#include "base/errors.h"
#include "zip/stream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A bounds-checked reader of little-endian integers over a byte range. Running past the end means the data
// ended inside a field, which is what a short stream read means too.
class LeCursor {
public:
  LeCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
  uint64_t U64() { return Take(8); }
  std::string_view Bytes(size_t count) {
    Need(count);
    std::string_view bytes(reinterpret_cast<const char*>(data_ + pos_), count);
    pos_ += count;
    return bytes;
  }
  size_t Remaining() const { return size_ - pos_; }

private:
  void Need(size_t count) const {
    if (count > size_ - pos_) throw EReadError();
  }
  uint64_t Take(size_t count) {
    Need(count);
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value |= uint64_t{data_[pos_ + i]} << (8 * i);
    pos_ += count;
    return value;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

template <size_t N>
using RecordBytes = std::array<uint8_t, N>;

// Reads a fixed-size record; raises EReadError when the stream ends inside it.
template <size_t N>
RecordBytes<N> ReadRecord(TStream& stream) {
  RecordBytes<N> bytes{};
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

// Reads a name or extra field of a 16-bit length, so at most 64 KiB.
inline std::string ReadText(TStream& stream, uint16_t length) {
  std::string text(length, '\0');
  stream.ReadBuffer(text.data(), text.size());
  return text;
}

// A 16- or 32-bit field of all ones says that the value lives in the Zip64 records instead.
constexpr uint16_t kZip64Marker16 = 0xFFFF;
constexpr uint32_t kZip64Marker32 = 0xFFFFFFFF;

struct EndOfCentralDir {
  static constexpr uint32_t kSignature = 0x06054B50;
  static constexpr size_t kSize = 22;
  uint32_t Signature = 0;
  uint16_t ThisDisk = 0;
  uint16_t CentralDirDisk = 0;
  uint16_t EntriesThisDisk = 0;
  uint16_t TotalEntries = 0;
  uint32_t CentralDirSize = 0;
  uint32_t CentralDirOffset = 0;
  uint16_t CommentLength = 0;

  static EndOfCentralDir Parse(const uint8_t* bytes);
};

struct Zip64Locator {
  static constexpr uint32_t kSignature = 0x07064B50;
  static constexpr size_t kSize = 20;
  uint32_t Signature = 0;
  uint32_t Zip64RecordDisk = 0;
  uint64_t Zip64RecordOffset = 0;
  uint32_t TotalDisks = 0;

  static Zip64Locator Parse(const uint8_t* bytes);
};

// Only the fixed first 56 bytes; an extensible data sector after them is never read.
struct Zip64EndOfCentralDir {
  static constexpr uint32_t kSignature = 0x06064B50;
  static constexpr size_t kSize = 56;
  uint32_t Signature = 0;
  uint64_t RecordSize = 0;
  uint16_t VersionMadeBy = 0;
  uint16_t VersionNeeded = 0;
  uint32_t ThisDisk = 0;
  uint32_t CentralDirDisk = 0;
  uint64_t EntriesThisDisk = 0;
  uint64_t TotalEntries = 0;
  uint64_t CentralDirSize = 0;
  uint64_t CentralDirOffset = 0;

  static Zip64EndOfCentralDir Parse(const uint8_t* bytes);
};

struct CentralFileHeader {
  static constexpr uint32_t kSignature = 0x02014B50;
  static constexpr size_t kSize = 46;
  uint32_t Signature = 0;
  uint16_t VersionMadeBy = 0;
  uint16_t VersionNeeded = 0;
  uint16_t GeneralFlags = 0;
  uint16_t CompressionMethod = 0;
  uint16_t ModTime = 0;
  uint16_t ModDate = 0;
  uint32_t Crc32 = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t FileNameLength = 0;
  uint16_t ExtraFieldLength = 0;
  uint16_t FileCommentLength = 0;
  uint16_t DiskNumberStart = 0;
  uint16_t InternalAttributes = 0;
  uint32_t ExternalAttributes = 0;
  uint32_t LocalHeaderOffset = 0;

  static CentralFileHeader Parse(const uint8_t* bytes);
};

struct LocalFileHeader {
  static constexpr size_t kSize = 30;
  uint32_t Signature = 0;
  uint16_t VersionNeeded = 0;
  uint16_t GeneralFlags = 0;
  uint16_t CompressionMethod = 0;
  uint16_t ModTime = 0;
  uint16_t ModDate = 0;
  uint32_t Crc32 = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t FileNameLength = 0;
  uint16_t ExtraFieldLength = 0;

  static LocalFileHeader Parse(const uint8_t* bytes);
};

// Zip64 extended information (extra block 0x0001). A full block holds all four values (28 bytes) and a zero
// stands for a value it does not give. Writers that store only the values they need write a shorter block
// holding just the values whose 32-bit header fields are all ones, in this order; ReadShort takes that form.
struct Zip64ExtraInfo {
  static constexpr uint16_t kHeaderId = 0x0001;
  static constexpr size_t kFullSize = 28;
  uint64_t UncompressedSize = 0;
  uint64_t CompressedSize = 0;
  uint64_t LocalHeaderOffset = 0;
  uint32_t DiskNumberStart = 0;

  static Zip64ExtraInfo ReadFull(LeCursor& block);
  // The header's fields say which values the block holds (those that are all ones); every other value, and
  // one that would run past the block's end, is the header's own.
  static Zip64ExtraInfo ReadShort(LeCursor& block, uint32_t uncompressedSize, uint32_t compressedSize,
                                  uint32_t localHeaderOffset, uint16_t diskNumberStart);
};

// Unicode path extra block: version byte, CRC-32 of the header's own name bytes, then the name in UTF-8.
struct UnicodePathExtra {
  static constexpr uint16_t kHeaderId = 0x7075;
  static constexpr size_t kFixedSize = 5;
  static constexpr uint8_t kVersion = 1;

  // The block's name when it was written for exactly `headerName`, the header's own name bytes: a block of
  // another version or for another name says nothing about this one. The block holds kFixedSize bytes at least.
  static std::optional<std::string> NameFor(LeCursor& block, std::string_view headerName);
};

// Walks the blocks of an extra field, handing each block's ID, declared size and a cursor over its data to
// `visit`. A block that claims more data than the field holds ends the walk; what it would cover is not trusted.
template <typename Visit>
void ForEachExtraBlock(std::string_view extra, Visit&& visit) {
  LeCursor field(reinterpret_cast<const uint8_t*>(extra.data()), extra.size());
  while (field.Remaining() >= 4) {
    const uint16_t id = field.U16();
    const uint16_t dataSize = field.U16();
    if (dataSize > field.Remaining()) return;
    LeCursor block(reinterpret_cast<const uint8_t*>(field.Bytes(dataSize).data()), dataSize);
    visit(id, dataSize, block);
  }
}

// General purpose flag bits the reader looks at.
namespace zip_flags {
constexpr uint16_t kEncrypted = 0x0001;
constexpr uint16_t kDataDescriptor = 0x0008;
constexpr uint16_t kPatchData = 0x0020;
}  // namespace zip_flags

// Compression methods by number; each decoder names the one it decodes.
namespace zip_methods {
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
}  // namespace zip_methods

// Host systems (high byte of "version made by") that the reader tells apart.
namespace zip_hosts {
constexpr uint8_t kFat = 0;
constexpr uint8_t kUnix = 3;
constexpr uint8_t kHpfs = 6;
constexpr uint8_t kNtfs = 10;
constexpr uint8_t kVfat = 14;
constexpr uint8_t kOsx = 19;
}  // namespace zip_hosts

// The external attributes as the hosts write them: FAT attribute bits from DOS and Windows hosts, a Unix
// file mode (in the high half) from Unix hosts.
namespace fat_attributes {
constexpr uint32_t kReadOnly = 0x0001;
constexpr uint32_t kHidden = 0x0002;
constexpr uint32_t kSystem = 0x0004;
constexpr uint32_t kDirectory = 0x0010;
constexpr uint32_t kArchive = 0x0020;
constexpr uint32_t kReparsePoint = 0x0400;  // a symbolic link
}  // namespace fat_attributes

namespace unix_mode {
constexpr uint32_t kTypeMask = 0xF000;
constexpr uint32_t kFifo = 0x1000;
constexpr uint32_t kCharDevice = 0x2000;
constexpr uint32_t kDirectory = 0x4000;
constexpr uint32_t kBlockDevice = 0x6000;
constexpr uint32_t kSymlink = 0xA000;
constexpr uint32_t kSocket = 0xC000;
constexpr uint32_t kOwnerWrite = 0x0080;
constexpr int kHighHalfShift = 16;  // where a Unix host keeps the mode in the external attributes
}  // namespace unix_mode
