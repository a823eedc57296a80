// Writing the entries: local headers, output names, folders and files, stored copies and decoding, times and
// attributes.
#include <algorithm>
#include <vector>

#include "zip/crc32.h"
#include "zip/file_system.h"
#include "zip/messages.h"
#include "zip/stream_read.h"
#include "zip/unzipper.h"

namespace {

constexpr uint16_t kStored = 0;

// A component that Windows would read as the parent folder: "..", and since Windows drops trailing dots and
// spaces from a component, any other run of only dots and spaces holding two dots or more.
bool IsParentComponent(const std::string& component) {
  return component.find_first_not_of(". ") == std::string::npos &&
         std::count(component.begin(), component.end(), '.') >= 2;
}

// Absolute, drive-qualified, escaping through a parent component, or cut short by a NUL byte at the system
// call: any of these could write outside the output folder.
bool IsUnsafeName(const std::string& name) {
  if (name.find('\0') != std::string::npos) return true;
  if (!name.empty() && name[0] == '\\') return true;
  if (name.size() >= 2 && name[1] == ':') return true;
  size_t start = 0;
  for (size_t sep = name.find('\\'); ; sep = name.find('\\', start)) {
    if (IsParentComponent(name.substr(start, sep - start))) return true;
    if (sep == std::string::npos) return false;
    start = sep + 1;
  }
}

std::string LastComponent(const std::string& archiveName) {
  const size_t slash = archiveName.rfind('/');
  return slash == std::string::npos ? archiveName : archiveName.substr(slash + 1);
}

// Clears the reader's state for one run in every case, also when a step raised.
class TUnzippingScope {
public:
  TUnzippingScope(bool& unzipping, std::unique_ptr<TFileStream>& archive) : unzipping_(unzipping), archive_(archive) {
    unzipping_ = true;
  }
  TUnzippingScope(const TUnzippingScope&) = delete;
  TUnzippingScope& operator=(const TUnzippingScope&) = delete;
  ~TUnzippingScope() {
    archive_.reset();
    unzipping_ = false;
  }

private:
  bool& unzipping_;
  std::unique_ptr<TFileStream>& archive_;
};

}  // namespace

void TUnZipper::UnZipAllFiles() {
  TUnzippingScope scope(unzipping_, archiveStream_);
  OpenInput();
  ReadZipDirectory();
  for (size_t i = 0; i < entries_.Count(); ++i) UnZipOneFile(entries_.GetFZ(i));
}

void TUnZipper::UnZipOneFile(TFullZipFileEntry& entry) {
  const uint16_t method = ReadZipHeader(entry);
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
    if (method != kStored && !FindDeCompressorClass(method)) {
      throw EZipError(zip_messages::UnsupportedCompression(method));
    }
    std::unique_ptr<TFileStream> output = OpenOutput(outputName, entry);
    try {
      DoUnzip(entry, method, *output);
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
  localHeader_ = TLocalFileHeader::Parse(ReadRecord<TLocalFileHeader::kSize>(Archive()).data());
  localZip64_ = TZip64ExtraInfo{};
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
  ForEachExtraBlock(extra, [&](uint16_t id, uint16_t dataSize, TLeCursor& block) {
    if (id == TZip64ExtraInfo::kHeaderId) {
      // Kept for the stored copy; the entry's own fields are not changed by it.
      localZip64_ = dataSize == TZip64ExtraInfo::kFullSize
                        ? TZip64ExtraInfo::ReadFull(block)
                        : TZip64ExtraInfo::ReadShort(block, localHeader_.UncompressedSize,
                                                     localHeader_.CompressedSize, 0, 0);
    } else if (id == TUnicodePathExtra::kHeaderId && dataSize >= TUnicodePathExtra::kFixedSize) {
      if (block.U8() == 1 && block.U32() == StringCrc32(name)) {
        const std::string utf8Name(block.Bytes(block.Remaining()));
        entry.SetUTF8ArchiveFileName(utf8Name);
        entry.SetUTF8DiskFileName(utf8Name);
      }
    }
  });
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
  return std::make_unique<TFileStream>(outputName, TFileMode::Create);
}

void TUnZipper::DoUnzip(TFullZipFileEntry& entry, uint16_t method, TStream& output) {
  if (method == kStored) {
    CopyStored(entry, output);
    return;
  }
  struct TReleaseDecoder {
    std::unique_ptr<TDeCompressor>& held;
    ~TReleaseDecoder() { held.reset(); }
  } release{currentDecompressor_};
  TDeCompressor& decoder = CreateDecompressor(entry, method, Archive(), output);
  decoder.Decompress();
  if (decoder.CrcValue != entry.Crc32) throw EZipError(zip_messages::InvalidCrc(entry.GetArchiveFileName()));
}

void TUnZipper::CopyStored(TFullZipFileEntry& entry, TStream& output) {
  uint64_t remaining = 0;
  if (localHeader_.CompressedSize != 0) {
    remaining = localZip64_.CompressedSize != 0 ? localZip64_.CompressedSize : localHeader_.CompressedSize;
  } else if (localHeader_.GeneralFlags & zip_flags::kDataDescriptor) {
    // The sizes follow the data; the directory has them, and copying nothing would lose the entry's content.
    remaining = entry.CompressedSize;
  }
  std::vector<uint8_t> chunk(chunkSize_ == 0 ? 1 : chunkSize_);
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
  uint32_t attributes = 0x20;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= 0x02;
  switch (mode & 0xF000) {
    case 0x4000: attributes |= 0x10; break;
    case 0xA000: attributes |= 0x400; break;
    case 0x1000:
    case 0x2000:
    case 0x6000:
    case 0xC000: attributes |= 0x04; break;
    default: break;
  }
  if ((mode & 0x0080) == 0) attributes |= 0x01;
  return attributes;
}
