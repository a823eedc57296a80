/*
 * Turns raw record bytes into structs by drawing fields one after another from a bounds-checked
 * cursor. The Parse functions take fixed-size records and store what they find, signatures
 * included, without judging it. The extra-block readers work on a cursor the caller has placed at
 * the block's data, and they move it forward as they read.
 */
#include "zip/records.h"

#include "zip/crc32.h"

// The caller must supply kSize readable bytes, since the cursor trusts that size; the same holds
// for each Parse below.
EndOfCentralDir EndOfCentralDir::Parse(const uint8_t* bytes) {
  LeCursor in(bytes, kSize);
  EndOfCentralDir r;
  r.Signature = in.U32();
  r.ThisDisk = in.U16();
  r.CentralDirDisk = in.U16();
  r.EntriesThisDisk = in.U16();
  r.TotalEntries = in.U16();
  r.CentralDirSize = in.U32();
  r.CentralDirOffset = in.U32();
  r.CommentLength = in.U16();
  return r;
}

Zip64Locator Zip64Locator::Parse(const uint8_t* bytes) {
  LeCursor in(bytes, kSize);
  Zip64Locator r;
  r.Signature = in.U32();
  r.Zip64RecordDisk = in.U32();
  r.Zip64RecordOffset = in.U64();
  r.TotalDisks = in.U32();
  return r;
}

Zip64EndOfCentralDir Zip64EndOfCentralDir::Parse(const uint8_t* bytes) {
  LeCursor in(bytes, kSize);
  Zip64EndOfCentralDir r;
  r.Signature = in.U32();
  r.RecordSize = in.U64();
  r.VersionMadeBy = in.U16();
  r.VersionNeeded = in.U16();
  r.ThisDisk = in.U32();
  r.CentralDirDisk = in.U32();
  r.EntriesThisDisk = in.U64();
  r.TotalEntries = in.U64();
  r.CentralDirSize = in.U64();
  r.CentralDirOffset = in.U64();
  return r;
}

CentralFileHeader CentralFileHeader::Parse(const uint8_t* bytes) {
  LeCursor in(bytes, kSize);
  CentralFileHeader r;
  r.Signature = in.U32();
  r.VersionMadeBy = in.U16();
  r.VersionNeeded = in.U16();
  r.GeneralFlags = in.U16();
  r.CompressionMethod = in.U16();
  r.ModTime = in.U16();
  r.ModDate = in.U16();
  r.Crc32 = in.U32();
  r.CompressedSize = in.U32();
  r.UncompressedSize = in.U32();
  r.FileNameLength = in.U16();
  r.ExtraFieldLength = in.U16();
  r.FileCommentLength = in.U16();
  r.DiskNumberStart = in.U16();
  r.InternalAttributes = in.U16();
  r.ExternalAttributes = in.U32();
  r.LocalHeaderOffset = in.U32();
  return r;
}

LocalFileHeader LocalFileHeader::Parse(const uint8_t* bytes) {
  LeCursor in(bytes, kSize);
  LocalFileHeader r;
  r.Signature = in.U32();
  r.VersionNeeded = in.U16();
  r.GeneralFlags = in.U16();
  r.CompressionMethod = in.U16();
  r.ModTime = in.U16();
  r.ModDate = in.U16();
  r.Crc32 = in.U32();
  r.CompressedSize = in.U32();
  r.UncompressedSize = in.U32();
  r.FileNameLength = in.U16();
  r.ExtraFieldLength = in.U16();
  return r;
}

// Needs kFullSize bytes left in the block, or the cursor raises EReadError. Zeros are returned as
// they are, so the caller has to fill in those values from the header.
Zip64ExtraInfo Zip64ExtraInfo::ReadFull(LeCursor& block) {
  Zip64ExtraInfo r;
  r.UncompressedSize = block.U64();
  r.CompressedSize = block.U64();
  r.LocalHeaderOffset = block.U64();
  r.DiskNumberStart = block.U32();
  return r;
}

Zip64ExtraInfo Zip64ExtraInfo::ReadShort(LeCursor& block, uint32_t uncompressedSize, uint32_t compressedSize,
                                         uint32_t localHeaderOffset, uint16_t diskNumberStart) {
  // Starting from the header's values means that whatever the block does not supply is already in
  // place.
  Zip64ExtraInfo r{uncompressedSize, compressedSize, localHeaderOffset, diskNumberStart};
  const auto take64 = [&block](uint64_t& value) {
    // Checking first keeps a short block from raising; the header's all-ones value then stays.
    if (block.Remaining() >= 8) value = block.U64();
  };
  // The order matters because each value taken moves the cursor. With both sizes all ones, a
  // compressed size of 1000 aside, a 16-byte block would be misread if a field were taken without
  // its marker.
  if (uncompressedSize == kZip64Marker32) take64(r.UncompressedSize);
  if (compressedSize == kZip64Marker32) take64(r.CompressedSize);
  if (localHeaderOffset == kZip64Marker32) take64(r.LocalHeaderOffset);
  // The disk number is marked by 16 bits but stored in 32, hence the check for 4 bytes.
  if (diskNumberStart == kZip64Marker16 && block.Remaining() >= 4) r.DiskNumberStart = block.U32();
  return r;
}

std::optional<std::string> UnicodePathExtra::NameFor(LeCursor& block, std::string_view headerName) {
  // The left side runs first, so the version byte is consumed before the CRC. Together they take 5
  // bytes and the rest is the name: a 12-byte block gives 7 bytes, a 5-byte block an empty name.
  if (block.U8() != kVersion || block.U32() != StringCrc32(headerName)) return std::nullopt;
  return std::string(block.Bytes(block.Remaining()));
}
