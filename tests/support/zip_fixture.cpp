/*
 * Assembles ZIP archives in memory and overwrites chosen header fields afterwards. Build appends
 * each entry's local header and data to the bytes while gathering the central headers in a
 * separate string, which goes in after the last entry and before the end records. The offsets it
 * notes on the way are what OffsetOf later turns into a position for Patch.
 */
#include "tests/support/zip_fixture.h"

#include <zlib.h>

#include <stdexcept>
#include <utility>

namespace fixture {

std::string Le16(uint16_t value) { return {char(value & 0xFF), char(value >> 8)}; }
std::string Le32(uint32_t value) { return Le16(uint16_t(value)) + Le16(uint16_t(value >> 16)); }
std::string Le64(uint64_t value) { return Le32(uint32_t(value)) + Le32(uint32_t(value >> 32)); }

std::string Deflate(const std::string& data) {
  z_stream zs{};
  // Negative window bits make zlib write a raw Deflate stream, without its own header and
  // checksum, which is the form ZIP entries hold.
  if (deflateInit2(&zs, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
  // With room for deflateBound's worst case, a single Z_FINISH call can complete the stream;
  // total_out then gives the length to keep.
  std::string out(deflateBound(&zs, data.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib");
  return out;
}

uint32_t Crc(const std::string& data) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
}

std::string ExtraBlock(uint16_t id, const std::string& data) { return Le16(id) + Le16(uint16_t(data.size())) + data; }

std::string UnicodePathBlock(const std::string& storedName, const std::string& utf8Name, uint8_t version) {
  return ExtraBlock(0x7075, std::string(1, char(version)) + Le32(Crc(storedName)) + utf8Name);
}

// The entry index counts only for local and central headers, where at() throws if it is out of
// range. The Zip64 record and locator need an archive built with zip64, as their offsets are 0
// otherwise.
size_t OffsetOf(const Archive& archive, Field field, size_t entry) {
  switch (field.record) {
    case Record::kLocal:
      return archive.local.at(entry) + field.offset;
    case Record::kCentral:
      return archive.central.at(entry) + field.offset;
    case Record::kZip64End:
      return archive.zip64Record + field.offset;
    case Record::kLocator:
      return archive.locator + field.offset;
    case Record::kEnd:
      return archive.endRecord + field.offset;
  }
  throw std::logic_error("unknown record");
}

void Patch(Archive& archive, Field field, uint64_t value, size_t entry) {
  // Takes the low bytes of the little-endian value: 0x1234 at width 2 writes 34 12. The archive's
  // length stays the same, so the recorded offsets remain valid.
  archive.bytes.replace(OffsetOf(archive, field, entry), field.width, Le64(value).substr(0, field.width));
}

// Works on its own copy, so one built archive can serve several different patches.
std::string Patched(Archive archive, Field field, uint64_t value, size_t entry) {
  Patch(archive, field, value, entry);
  return std::move(archive.bytes);
}

Entry Stored(std::string name, std::string data) {
  Entry entry;
  entry.name = std::move(name);
  entry.data = std::move(data);
  entry.method = kStored;
  return entry;
}

Entry Deflated(std::string name, std::string data) {
  Entry entry = Stored(std::move(name), std::move(data));
  entry.method = kDeflated;
  return entry;
}

Archive Build(const std::vector<Entry>& entries, const Options& options) {
  Archive zip;
  std::string directory;
  for (const Entry& e : entries) {
    // A payload replaces only the bytes written: the CRC and uncompressed size still come from
    // data. A 5-byte payload for 100 bytes of content records sizes 5 and 100. Methods other than
    // 8 write data unencoded.
    const std::string encoded = e.payload ? *e.payload : e.method == kDeflated ? Deflate(e.data) : e.data;
    const uint32_t crc = e.crc ? *e.crc : Crc(e.data);
    const uint16_t flags = uint16_t(e.flags | (e.dataDescriptor ? 0x0008 : 0));
    const uint16_t localFlags = e.localFlags ? *e.localFlags : flags;
    const std::string localName = e.localName ? *e.localName : e.name;

    zip.local.push_back(zip.bytes.size());
    zip.bytes += Le32(0x04034B50) + Le16(20) + Le16(localFlags) + Le16(e.method) + Le16(e.dosTime) + Le16(e.dosDate) +
                 Le32(e.dataDescriptor ? 0 : crc) + Le32(e.dataDescriptor ? 0 : uint32_t(encoded.size())) +
                 Le32(e.dataDescriptor ? 0 : uint32_t(e.data.size())) + Le16(uint16_t(localName.size())) +
                 Le16(uint16_t(e.localExtra.size())) + localName + e.localExtra + encoded;
    if (e.dataDescriptor) {
      zip.bytes += Le32(0x08074B50) + Le32(crc) + Le32(uint32_t(encoded.size())) + Le32(uint32_t(e.data.size()));
    }

    // The central header carries the CRC and sizes even when a data descriptor leaves them 0 in
    // the local one, and it keeps the entry's own name and flags where the local header's differ.
    directory += Le32(0x02014B50) + Le16(e.versionMadeBy) + Le16(20) + Le16(flags) + Le16(e.method) + Le16(e.dosTime) +
                 Le16(e.dosDate) + Le32(crc) + Le32(uint32_t(encoded.size())) + Le32(uint32_t(e.data.size())) +
                 Le16(uint16_t(e.name.size())) + Le16(uint16_t(e.centralExtra.size())) + Le16(0) + Le16(0) + Le16(0) +
                 Le32(e.externalAttributes) + Le32(uint32_t(zip.local.back())) + e.name + e.centralExtra;
  }
  const size_t directoryOffset = zip.bytes.size();
  for (size_t i = 0, at = directoryOffset; i < entries.size(); ++i) {
    zip.central.push_back(at);
    // A central header has 46 fixed bytes before its name and extra data, so after "a.txt" without
    // extra data the next one starts 51 bytes on.
    at += 46 + entries[i].name.size() + entries[i].centralExtra.size();
  }
  zip.bytes += directory;
  const auto count = uint16_t(entries.size());
  if (options.zip64) {
    zip.zip64Record = zip.bytes.size();
    // The record's size field leaves out the signature and itself: 56 bytes less 12 gives 44.
    zip.bytes += Le32(0x06064B50) + Le64(44) + Le16(45) + Le16(45) + Le32(0) + Le32(0) + Le64(entries.size()) +
                 Le64(entries.size()) + Le64(directory.size()) + Le64(directoryOffset);
    zip.locator = zip.bytes.size();
    zip.bytes += Le32(0x07064B50) + Le32(0) + Le64(zip.zip64Record) + Le32(1);
  }
  zip.endRecord = zip.bytes.size();
  // With zip64, the entry counts and directory offset are all ones, sending a reader to the Zip64
  // record; the directory size keeps its real value.
  zip.bytes += Le32(0x06054B50) + Le16(0) + Le16(0) + Le16(options.zip64 ? 0xFFFF : count) +
               Le16(options.zip64 ? 0xFFFF : count) + Le32(uint32_t(directory.size())) +
               Le32(options.zip64 ? 0xFFFFFFFF : uint32_t(directoryOffset)) + Le16(uint16_t(options.comment.size())) +
               options.comment + options.trailing;
  return zip;
}

}  // namespace fixture
