// Writing the entries: local headers, output names, folders and files, stored copies and decoding; the times and
// attributes that zip/attributes.h reads from each entry.
#include "zip/unzipper.h"

#include "zip/attributes.h"
#include "zip/crc32.h"
#include "zip/entry_name.h"
#include "zip/file_system.h"
#include "zip/messages.h"

#include <algorithm>

namespace {

uint64_t SaturatingEnd(uint64_t start, uint64_t size) { return size > UINT64_MAX - start ? UINT64_MAX : start + size; }

// The bytes of a stored entry's data: the local header's size, or its Zip64 block's; the directory's when a
// data descriptor follows the data, since copying nothing would lose the entry's content.
uint64_t StoredSize(const LocalFileHeader& header, const Zip64ExtraInfo& zip64, uint64_t directorySize) {
  if (header.CompressedSize != 0) return zip64.CompressedSize != 0 ? zip64.CompressedSize : header.CompressedSize;
  if (header.GeneralFlags & zip_flags::kDataDescriptor) return directorySize;
  return 0;
}

}  // namespace

void TUnZipper::UnZipAllFiles() {
  ArchiveScope archive(*this, true);
  localTime_ = LocalTimeRule();
  const DirectoryExtent directory = ReadZipDirectory();
  usedRegions_.Clear();
  usedRegions_.Add(directory.Start, directory.End);
  for (size_t i = 0; i < entries_.Count(); ++i) UnZipOneFile(entries_.GetFZ(i));
}

void TUnZipper::UnZipOneFile(TFullZipFileEntry& entry) {
  // The overlap refusal names the entry as the directory does: a local header read at an offset that points into
  // other records gives whatever bytes lie there as its name.
  const std::string directoryName = entry.GetArchiveFileName();
  const LocalHeader local = ReadZipHeader(entry, directoryName);
  const uint16_t method = local.Header.CompressionMethod;
  const auto dataStart = static_cast<uint64_t>(Archive().Position());
  if (entry.GeneralFlags & zip_flags::kEncrypted) {
    throw EZipError(zip_messages::EncryptionUnsupported(entry.GetArchiveFileName()));
  }
  if (entry.GeneralFlags & zip_flags::kPatchData) {
    throw EZipError(zip_messages::PatchSetsUnsupported(entry.GetArchiveFileName()));
  }
  const std::string& outputName = GetOutputFileName(entry);
  // A symbolic link is written like any file: a plain file holding the link's target.
  if (entry.IsDirectory()) {
    // The output folder is the player's game folder: an entry for it changes nothing of it. A file entry of
    // that name goes on, to fail where the file is created: the folder is no file.
    if (NamesOutputFolder(entry.DiskFileName)) return;
    ExtractFolder(entry, outputName);
    return;
  }
  // Refuse an unknown method before the file exists, so that it leaves nothing behind.
  if (method != zip_methods::kStored && !FindDeCompressorClass(method)) {
    throw EZipError(zip_messages::UnsupportedCompression(method));
  }
  // Stored data is claimed before the file exists; decoded data only shows its length once decoded. Stored
  // data said to run past the archive's end is left to fail with the read error when the copy gets there.
  if (method == zip_methods::kStored) {
    const uint64_t size = StoredSize(local.Header, local.Zip64, entry.CompressedSize);
    const uint64_t dataEnd = SaturatingEnd(dataStart, size);
    if (dataEnd <= static_cast<uint64_t>(Archive().Size())) ClaimRegion(directoryName, dataStart, dataEnd);
  }
  ExtractFile(entry, local, outputName, directoryName);
}

void TUnZipper::ExtractFolder(const TFullZipFileEntry& entry, const std::string& outputName) {
  ForceDirectories(outputName);
  SetAttributes(outputName, entry);
}

void TUnZipper::ExtractFile(TFullZipFileEntry& entry, const LocalHeader& local, const std::string& outputName,
                            const std::string& directoryName) {
  // A failure before CloseOutput leaves no file of the entry's and whatever stood under its name untouched.
  OutputFile output = OpenOutput(outputName);
  DoUnzip(entry, local, output.Stream(), directoryName);
  CloseOutput(entry, output);
}

TUnZipper::LocalHeader TUnZipper::ReadZipHeader(TFullZipFileEntry& entry, const std::string& directoryName) {
  const auto offset = static_cast<uint64_t>(entry.LocalHeaderOffset);
  Archive().SetPosition(entry.LocalHeaderOffset);
  LocalHeader local;
  // The signature is read with the record and deliberately not compared, as the design's reader does: the central
  // directory alone says where an entry starts, and the claim below already refuses a header at an offset that
  // points into records read before. Comparing it would refuse archives that the reader has always extracted.
  local.Header = LocalFileHeader::Parse(ReadRecord<LocalFileHeader::kSize>(Archive()).data());
  // The header's bytes are claimed before any of its fields is used: an offset that points into other records
  // is refused as such, not read as a header of nonsense. What runs past the archive's end fails to read.
  const uint64_t end = offset + LocalFileHeader::kSize + local.Header.FileNameLength + local.Header.ExtraFieldLength;
  ClaimRegion(directoryName, offset, std::min(end, static_cast<uint64_t>(Archive().Size())));
  entry.GeneralFlags = local.Header.GeneralFlags;
  // The entry is written under its local name, even when the directory names it differently.
  local.Name = ReadText(Archive(), local.Header.FileNameLength);
  entry.SetArchiveFileName(local.Name);
  entry.SetDiskFileName(local.Name);
  // Reading the whole field leaves the stream at the entry's data, whatever the blocks inside it hold.
  local.Zip64 =
      ReadLocalExtraField(entry, local.Header, local.Name, ReadText(Archive(), local.Header.ExtraFieldLength));
  entry.Size = local.Header.UncompressedSize;
  entry.DateTime = ZipDateTimeToDateTime(local.Header.ModDate, local.Header.ModTime);
  // A data descriptor writer leaves the local CRC at 0; the directory's value then stays in force.
  if (local.Header.Crc32 != 0) entry.Crc32 = local.Header.Crc32;
  return local;
}

Zip64ExtraInfo TUnZipper::ReadLocalExtraField(TFullZipFileEntry& entry, const LocalFileHeader& header,
                                              const std::string& name, const std::string& extra) {
  Zip64ExtraInfo zip64;
  ForEachExtraBlock(extra, [&](uint16_t id, uint16_t dataSize, LeCursor& block) {
    if (id == Zip64ExtraInfo::kHeaderId) {
      // Kept for the stored copy; the entry's own fields are not changed by it.
      zip64 = dataSize == Zip64ExtraInfo::kFullSize
                  ? Zip64ExtraInfo::ReadFull(block)
                  : Zip64ExtraInfo::ReadShort(block, header.UncompressedSize, header.CompressedSize, 0, 0);
    } else if (id == UnicodePathExtra::kHeaderId && dataSize >= UnicodePathExtra::kFixedSize) {
      if (const auto utf8Name = UnicodePathExtra::NameFor(block, name)) {
        entry.SetUTF8ArchiveFileName(*utf8Name);
        entry.SetUTF8DiskFileName(*utf8Name);
      }
    }
  });
  return zip64;
}

void TUnZipper::ClaimRegion(const std::string& directoryName, uint64_t start, uint64_t end) {
  if (usedRegions_.Overlaps(start, end)) throw EZipError(zip_messages::OverlappingEntry(directoryName));
  usedRegions_.Add(start, end);
}

const std::string& TUnZipper::GetOutputFileName(const TFullZipFileEntry& entry) {
  // Into buffers kept from entry to entry, which hold any name after the first few: an archive of many small
  // files would otherwise take and give back memory for each name twice.
  diskName_ = entry.DiskFileName;
  std::replace(diskName_.begin(), diskName_.end(), '/', '\\');
  if (IsUnsafeName(diskName_)) throw EZipError(zip_messages::UnsafeFileName(entry.GetArchiveFileName()));
  outputName_.assign(outputPath_).append(diskName_);
  return outputName_;
}

OutputFile TUnZipper::OpenOutput(const std::string& outputName) {
  // Nearly every file goes into a folder that is already there, so the file is created first and its folders
  // only when that fails: a folder made after the refusal serves the second try as it would have served the first,
  // and the usual entry is spared a look at its folder.
  try {
    return OutputFile(outputName);
  } catch (const EFCreateError&) {
    const size_t sep = outputName.find_last_of("\\/:");
    if (sep == std::string::npos || sep == 0) throw;
    ForceDirectories(outputName.substr(0, sep));
  }
  return OutputFile(outputName);
}

void TUnZipper::DoUnzip(TFullZipFileEntry& entry, const LocalHeader& local, TStream& output,
                        const std::string& directoryName) {
  const uint16_t method = local.Header.CompressionMethod;
  if (method == zip_methods::kStored) {
    CopyStored(entry, StoredSize(local.Header, local.Zip64, entry.CompressedSize), output);
    return;
  }
  const auto dataStart = static_cast<uint64_t>(Archive().Position());
  const std::unique_ptr<TDeCompressor> decoder = CreateDecompressor(entry, method, Archive(), output);
  decoder->Decompress();
  ClaimRegion(directoryName, dataStart, SaturatingEnd(dataStart, decoder->InputUsed));
  if (decoder->CrcValue != entry.Crc32) throw EZipError(zip_messages::InvalidCrc(entry.GetArchiveFileName()));
}

void TUnZipper::CopyStored(const TFullZipFileEntry& entry, uint64_t size, TStream& output) {
  uint64_t remaining = size;
  const size_t batch = static_cast<size_t>(std::max<uint32_t>(chunkSize_, 1)) * kChunksPerWrite;
  PageBuffer& chunk = buffers_.output;
  chunk.Reserve(batch);
  uint32_t crc = 0;
  while (remaining > 0) {
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(remaining, chunk.size()));
    Archive().ReadBuffer(chunk.data(), piece);
    crc = DataCrc32(crc, chunk.data(), piece);
    output.WriteBuffer(chunk.data(), piece);
    remaining -= piece;
  }
  // Stored data is checked like decoded data: copying damage silently would report it as success.
  if (crc != entry.Crc32) throw EZipError(zip_messages::InvalidCrc(entry.GetArchiveFileName()));
}

void TUnZipper::CloseOutput(const TFullZipFileEntry& entry, OutputFile& output) {
  output.Commit(SystemTimeOf(entry), FatAttributes(entry));
}

void TUnZipper::SetAttributes(const std::string& outputName, const TFullZipFileEntry& entry) {
  SetFolderTimeAndAttributes(outputName, SystemTimeOf(entry), FatAttributes(entry));
}

std::optional<SystemSeconds> TUnZipper::SystemTimeOf(const TFullZipFileEntry& entry) {
  const auto time = ModificationTime(entry);
  return time ? localTime_.SystemTime(*time) : std::nullopt;
}

std::unique_ptr<TDeCompressor> TUnZipper::CreateDecompressor(TFullZipFileEntry& entry, uint16_t method, TStream& input,
                                                             TStream& output) {
  const TDeCompressorClass create = FindDeCompressorClass(method);
  if (!create) throw EZipError(zip_messages::UnsupportedCompression(method));
  std::unique_ptr<TDeCompressor> decoder = create(input, output, chunkSize_, buffers_);
  decoder->ExpectedInput = static_cast<uint64_t>(entry.CompressedSize);
  return decoder;
}

void ExtractArchive(TUnZipper& zipper, const std::string& archive, const std::string& folder) {
  zipper.SetFileName(archive);
  zipper.SetOutputPath(folder);
  zipper.Examine();
  zipper.UnZipAllFiles();
}

void ExtractArchive(const std::string& archive, const std::string& folder) {
  TUnZipper zipper;
  ExtractArchive(zipper, archive, folder);
}
