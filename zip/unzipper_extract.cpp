// Writing the entries: local headers, output names, folders and files, stored copies and decoding, times and
// attributes.
#include <algorithm>
#include <vector>

#include "zip/crc32.h"
#include "zip/file_system.h"
#include "zip/messages.h"
#include "zip/stream_read.h"
#include "zip/unsafe_name.h"
#include "zip/unzipper.h"

namespace {

uint64_t SaturatingEnd(uint64_t start, uint64_t size) { return size > UINT64_MAX - start ? UINT64_MAX : start + size; }

std::string LastComponent(const std::string& archiveName) {
  const size_t slash = archiveName.rfind('/');
  return slash == std::string::npos ? archiveName : archiveName.substr(slash + 1);
}

// Clears the reader's state for one run in every case, also when a step raised.
class UnzippingScope {
public:
  UnzippingScope(bool& unzipping, std::unique_ptr<TFileStream>& archive) : unzipping_(unzipping), archive_(archive) {
    unzipping_ = true;
  }
  UnzippingScope(const UnzippingScope&) = delete;
  UnzippingScope& operator=(const UnzippingScope&) = delete;
  ~UnzippingScope() {
    archive_.reset();
    unzipping_ = false;
  }

private:
  bool& unzipping_;
  std::unique_ptr<TFileStream>& archive_;
};

}  // namespace

void TUnZipper::UnZipAllFiles() {
  UnzippingScope scope(unzipping_, archiveStream_);
  OpenInput();
  ReadZipDirectory();
  usedRegions_.Clear();
  usedRegions_.Add(directoryStart_, directoryEnd_);
  for (size_t i = 0; i < entries_.Count(); ++i) UnZipOneFile(entries_.GetFZ(i));
}

void TUnZipper::UnZipOneFile(TFullZipFileEntry& entry) {
  // The overlap refusal names the entry as the directory does: a local header read at an offset that points into
  // other records gives whatever bytes lie there as its name.
  const std::string directoryName = entry.GetArchiveFileName();
  const uint16_t method = ReadZipHeader(entry);
  const auto dataStart = static_cast<uint64_t>(Archive().Position());
  ClaimRegion(directoryName, static_cast<uint64_t>(entry.LocalHeaderOffset), dataStart);
  if (entry.GeneralFlags & zip_flags::kEncrypted) {
    throw EZipError(zip_messages::EncryptionUnsupported(entry.GetArchiveFileName()));
  }
  if (entry.GeneralFlags & zip_flags::kPatchData) {
    throw EZipError(zip_messages::PatchSetsUnsupported(entry.GetArchiveFileName()));
  }
  const std::string outputName = GetOutputFileName(entry);
  // A symbolic link is written like any file: a plain file holding the link's target.
  if (entry.IsDirectory()) {
    ForceDirectories(outputName);
  } else {
    // Refuse an unknown method before the file exists, so that it leaves nothing behind.
    if (method != zip_methods::kStored && !FindDeCompressorClass(method)) {
      throw EZipError(zip_messages::UnsupportedCompression(method));
    }
    // Stored data is claimed before the file exists; decoded data only shows its length once decoded. Stored
    // data said to run past the archive's end is left to fail with the read error when the copy gets there.
    if (method == zip_methods::kStored) {
      const uint64_t dataEnd = SaturatingEnd(dataStart, StoredSize(entry));
      if (dataEnd <= static_cast<uint64_t>(Archive().Size())) ClaimRegion(directoryName, dataStart, dataEnd);
    }
    std::unique_ptr<TFileStream> output = OpenOutput(outputName, entry);
    try {
      DoUnzip(entry, method, *output, directoryName);
    } catch (...) {
      // The failing entry leaves no half-written file.
      CloseOutput(entry, output);
      RemoveFileQuietly(outputName);
      throw;
    }
    CloseOutput(entry, output);
  }
  SetAttributes(outputName, entry);
}

uint16_t TUnZipper::ReadZipHeader(TFullZipFileEntry& entry) {
  Archive().SetPosition(entry.LocalHeaderOffset);
  localHeader_ = LocalFileHeader::Parse(ReadRecord<LocalFileHeader::kSize>(Archive()).data());
  localZip64_ = Zip64ExtraInfo{};
  entry.GeneralFlags = localHeader_.GeneralFlags;
  // The entry is written under its local name, even when the directory names it differently.
  const std::string name = ReadText(Archive(), localHeader_.FileNameLength);
  entry.SetArchiveFileName(name);
  entry.SetDiskFileName(name);
  // Reading the whole field leaves the stream at the entry's data, whatever the blocks inside it hold.
  ReadLocalExtraField(entry, name, ReadText(Archive(), localHeader_.ExtraFieldLength));
  entry.Size = localHeader_.UncompressedSize;
  entry.DateTime = ZipDateTimeToDateTime(localHeader_.ModDate, localHeader_.ModTime);
  // A data descriptor writer leaves the local CRC at 0; the directory's value then stays in force.
  if (localHeader_.Crc32 != 0) entry.Crc32 = localHeader_.Crc32;
  return localHeader_.CompressionMethod;
}

void TUnZipper::ReadLocalExtraField(TFullZipFileEntry& entry, const std::string& name, const std::string& extra) {
  ForEachExtraBlock(extra, [&](uint16_t id, uint16_t dataSize, LeCursor& block) {
    if (id == Zip64ExtraInfo::kHeaderId) {
      // Kept for the stored copy; the entry's own fields are not changed by it.
      localZip64_ = dataSize == Zip64ExtraInfo::kFullSize
                        ? Zip64ExtraInfo::ReadFull(block)
                        : Zip64ExtraInfo::ReadShort(block, localHeader_.UncompressedSize,
                                                     localHeader_.CompressedSize, 0, 0);
    } else if (id == UnicodePathExtra::kHeaderId && dataSize >= UnicodePathExtra::kFixedSize) {
      if (const auto utf8Name = UnicodePathExtra::NameFor(block, name)) {
        entry.SetUTF8ArchiveFileName(*utf8Name);
        entry.SetUTF8DiskFileName(*utf8Name);
      }
    }
  });
}

void TUnZipper::ClaimRegion(const std::string& directoryName, uint64_t start, uint64_t end) {
  if (usedRegions_.Overlaps(start, end)) throw EZipError(zip_messages::OverlappingEntry(directoryName));
  usedRegions_.Add(start, end);
}

std::string TUnZipper::GetOutputFileName(const TFullZipFileEntry& entry) const {
  std::string name = entry.DiskFileName;
  std::replace(name.begin(), name.end(), '/', '\\');
  if (IsUnsafeName(name)) throw EZipError(zip_messages::UnsafeFileName(entry.GetArchiveFileName()));
  return outputPath_ + name;
}

std::unique_ptr<TFileStream> TUnZipper::OpenOutput(const std::string& outputName, const TFullZipFileEntry&) {
  const size_t sep = outputName.find_last_of("\\/:");
  if (sep != std::string::npos && sep > 0) ForceDirectories(outputName.substr(0, sep));
  return std::make_unique<TFileStream>(outputName, FileMode::Create);
}

void TUnZipper::DoUnzip(TFullZipFileEntry& entry, uint16_t method, TStream& output,
                        const std::string& directoryName) {
  if (method == zip_methods::kStored) {
    CopyStored(entry, output);
    return;
  }
  struct ReleaseDecoder {
    std::unique_ptr<TDeCompressor>& held;
    ~ReleaseDecoder() { held.reset(); }
  } release{currentDecompressor_};
  const auto dataStart = static_cast<uint64_t>(Archive().Position());
  TDeCompressor& decoder = CreateDecompressor(entry, method, Archive(), output);
  decoder.Decompress();
  ClaimRegion(directoryName, dataStart, SaturatingEnd(dataStart, decoder.InputUsed));
  if (decoder.CrcValue != entry.Crc32) throw EZipError(zip_messages::InvalidCrc(entry.GetArchiveFileName()));
}

uint64_t TUnZipper::StoredSize(const TFullZipFileEntry& entry) const {
  if (localHeader_.CompressedSize != 0) {
    return localZip64_.CompressedSize != 0 ? localZip64_.CompressedSize : localHeader_.CompressedSize;
  }
  // The sizes follow the data; the directory has them, and copying nothing would lose the entry's content.
  if (localHeader_.GeneralFlags & zip_flags::kDataDescriptor) return entry.CompressedSize;
  return 0;
}

void TUnZipper::CopyStored(TFullZipFileEntry& entry, TStream& output) {
  uint64_t remaining = StoredSize(entry);
  std::vector<uint8_t> chunk(static_cast<size_t>(std::max<uint32_t>(chunkSize_, 1)) * kChunksPerWrite);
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

void TUnZipper::CloseOutput(const TFullZipFileEntry&, std::unique_ptr<TFileStream>& output) { output.reset(); }

void TUnZipper::SetAttributes(const std::string& outputName, const TFullZipFileEntry& entry) {
  // Times the DOS format cannot hold (before 1980, after 2099) leave the file's own time.
  if (DateTimeToZipDateTime(entry.DateTime)) SetFileModificationTime(outputName, entry.DateTime);
  if (entry.Attributes == 0) return;
  uint32_t attributes = 0;
  switch (entry.OS) {
    case zip_hosts::kFat:
    case zip_hosts::kHpfs:
    case zip_hosts::kNtfs:
    case zip_hosts::kVfat: attributes = entry.Attributes; break;
    case zip_hosts::kUnix:
    case zip_hosts::kOsx:
      attributes = ZipUnixAttrsToFatAttrs(LastComponent(entry.GetArchiveFileName()), entry.Attributes);
      break;
    default: break;
  }
  if (attributes != 0) ApplyFatAttributes(outputName, attributes);
}

TDeCompressor& TUnZipper::CreateDecompressor(TFullZipFileEntry&, uint16_t method, TStream& input, TStream& output) {
  const TDeCompressorClass create = FindDeCompressorClass(method);
  if (!create) throw EZipError(zip_messages::UnsupportedCompression(method));
  currentDecompressor_ = create(input, output, chunkSize_);
  return *currentDecompressor_;
}

uint32_t ZipUnixAttrsToFatAttrs(const std::string& name, uint32_t mode) {
  uint32_t attributes = fat_attributes::kArchive;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= fat_attributes::kHidden;
  switch (mode & unix_mode::kTypeMask) {
    case unix_mode::kDirectory: attributes |= fat_attributes::kDirectory; break;
    case unix_mode::kSymlink: attributes |= fat_attributes::kReparsePoint; break;
    case unix_mode::kFifo:
    case unix_mode::kCharDevice:
    case unix_mode::kBlockDevice:
    case unix_mode::kSocket: attributes |= fat_attributes::kSystem; break;
    default: break;
  }
  if ((mode & unix_mode::kOwnerWrite) == 0) attributes |= fat_attributes::kReadOnly;
  return attributes;
}
