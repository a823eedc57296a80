// The archive and its directory: settings, the end-record search, the central directory.
#include "zip/unzipper.h"

#include "zip/messages.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint64_t kMaxOffset = INT64_MAX;
constexpr uint64_t kMaxEntries = INT32_MAX;
// The tail searched for the end record: a fixed size, a little more than the record with the longest comment
// it can announce (22 + 65535 bytes).
constexpr int64_t kSearchWindow = 65686;

int64_t CheckedOffset(uint64_t offset) {
  if (offset > kMaxOffset) throw EZipError(zip_messages::OffsetTooLarge(offset));
  return static_cast<int64_t>(offset);
}

int64_t ClampedSize(uint64_t size) { return static_cast<int64_t>(std::min<uint64_t>(size, INT64_MAX)); }

}  // namespace

void TUnZipper::SetFileName(const std::string& name) {
  if (unzipping_) throw EZipError(zip_messages::ChangingNotAllowed());
  fileName_ = name;
}

void TUnZipper::SetOutputPath(const std::string& path) {
  if (unzipping_) throw EZipError(zip_messages::ChangingNotAllowed());
  outputPath_ = path;
  if (!outputPath_.empty() && outputPath_.back() != '\\') outputPath_ += '\\';
}

void TUnZipper::Examine() {
  if (fileName_.empty()) throw EZipError(zip_messages::NoArchiveFileName());
  ArchiveScope archive(*this, false);
  ReadZipDirectory();
}

// Unzipping is set once the archive is open: an archive that fails to open leaves the reader idle.
TUnZipper::ArchiveScope::ArchiveScope(TUnZipper& zip, bool unzipping) : zip_(zip), unzipping_(unzipping) {
  zip_.OpenInput();
  if (unzipping_) zip_.unzipping_ = true;
}

TUnZipper::ArchiveScope::~ArchiveScope() {
  zip_.CloseInput();
  if (unzipping_) zip_.unzipping_ = false;
}

std::unique_ptr<TStream> TUnZipper::OpenArchiveFile() {
  return std::make_unique<TFileStream>(fileName_, FileMode::OpenRead);
}

void TUnZipper::OpenInput() { archiveStream_ = std::make_unique<ReadAhead>(OpenArchiveFile()); }

void TUnZipper::CloseInput() { archiveStream_.reset(); }

TUnZipper::EndHeaders TUnZipper::FindEndHeaders() {
  EndHeaders found;
  archiveComment_.clear();
  const int64_t size = Archive().Size();
  if (size < static_cast<int64_t>(EndOfCentralDir::kSize)) return found;

  // The common case, an archive without comment, needs no search.
  const int64_t last = size - static_cast<int64_t>(EndOfCentralDir::kSize);
  Archive().SetPosition(last);
  found.EndRecord = EndOfCentralDir::Parse(ReadRecord<EndOfCentralDir::kSize>(Archive()).data());
  found.EndRecordPosition = last;
  if (found.EndRecord.Signature != EndOfCentralDir::kSignature || found.EndRecord.CommentLength != 0) {
    found.EndRecordPosition = SearchForSignature(found.EndRecord);
  }
  // An end record at offset 0 leaves no room for a directory: it counts as not found.
  if (found.EndRecordPosition == 0) return EndHeaders{};

  if (found.EndRecordPosition < static_cast<int64_t>(Zip64Locator::kSize)) return found;
  Archive().SetPosition(found.EndRecordPosition - static_cast<int64_t>(Zip64Locator::kSize));
  const Zip64Locator locator = Zip64Locator::Parse(ReadRecord<Zip64Locator::kSize>(Archive()).data());
  if (locator.Signature != Zip64Locator::kSignature) return found;

  // A locator that points past the archive's end fails to read there; one that points at something else leaves
  // the archive without a usable end record.
  const int64_t zip64Position = CheckedOffset(locator.Zip64RecordOffset);
  Archive().SetPosition(zip64Position);
  found.Zip64Record = Zip64EndOfCentralDir::Parse(ReadRecord<Zip64EndOfCentralDir::kSize>(Archive()).data());
  if (found.Zip64Record.Signature != Zip64EndOfCentralDir::kSignature) return EndHeaders{};
  found.Zip64RecordPosition = zip64Position;
  return found;
}

int64_t TUnZipper::SearchForSignature(EndOfCentralDir& endRecord) {
  endRecord = EndOfCentralDir{};
  const int64_t size = Archive().Size();
  const auto window = static_cast<size_t>(std::min<int64_t>(size, kSearchWindow));
  std::vector<uint8_t> tail(window);
  Archive().SetPosition(size - static_cast<int64_t>(window));
  Archive().ReadBuffer(tail.data(), window);

  // The candidate nearest the end whose comment fits in the archive; bytes after the comment are allowed.
  for (size_t i = window - EndOfCentralDir::kSize + 1; i-- > 0;) {
    const EndOfCentralDir candidate = EndOfCentralDir::Parse(tail.data() + i);
    if (candidate.Signature != EndOfCentralDir::kSignature) continue;
    if (i + EndOfCentralDir::kSize + candidate.CommentLength > window) continue;
    endRecord = candidate;
    archiveComment_.assign(reinterpret_cast<const char*>(tail.data()) + i + EndOfCentralDir::kSize,
                           candidate.CommentLength);
    return size - static_cast<int64_t>(window) + static_cast<int64_t>(i);
  }
  return 0;
}

TUnZipper::DirectoryExtent TUnZipper::ReadZipDirectory() {
  const EndHeaders end = FindEndHeaders();
  if (end.EndRecordPosition == 0) throw EZipError(zip_messages::CorruptZipFile(fileName_));
  const bool zip64 = end.Zip64RecordPosition != 0;

  const int64_t directory = zip64 && end.Zip64Record.CentralDirOffset != 0
                                ? CheckedOffset(end.Zip64Record.CentralDirOffset)
                                : int64_t{end.EndRecord.CentralDirOffset};
  Archive().SetPosition(directory);
  entries_.Clear();
  DirectoryExtent extent{static_cast<uint64_t>(directory), static_cast<uint64_t>(directory)};

  uint64_t count = end.EndRecord.EntriesThisDisk;
  uint64_t total = end.EndRecord.TotalEntries;
  if (zip64 && end.Zip64Record.EntriesThisDisk != 0) {
    count = end.Zip64Record.EntriesThisDisk;
    total = end.Zip64Record.TotalEntries;
  }
  if (count != total) throw EZipError(zip_messages::SplitDirectory());
  if (count > kMaxEntries) throw EZipError(zip_messages::TooManyEntries(count));

  // Entries are appended as their headers are read, never reserved from the count: a hostile count meets the
  // end of the archive long before memory runs short.
  for (uint64_t i = 0; i < count; ++i) {
    const CentralFileHeader header = CentralFileHeader::Parse(ReadRecord<CentralFileHeader::kSize>(Archive()).data());
    if (header.Signature != CentralFileHeader::kSignature) {
      throw EZipError(zip_messages::CorruptZipFile(fileName_));
    }
    TFullZipFileEntry& entry = entries_.Add();
    entry.LocalHeaderOffset = header.LocalHeaderOffset;
    entry.GeneralFlags = header.GeneralFlags;
    const std::string name = ReadText(Archive(), header.FileNameLength);
    entry.SetArchiveFileName(name);
    entry.Size = header.UncompressedSize;
    entry.CompressedSize = header.CompressedSize;
    entry.Crc32 = header.Crc32;
    entry.OS = static_cast<uint8_t>(header.VersionMadeBy >> 8);
    // Unix hosts, macOS included, keep the file mode in the high half.
    const bool unixMode = entry.OS == zip_hosts::kUnix || entry.OS == zip_hosts::kOsx;
    entry.Attributes = unixMode ? header.ExternalAttributes >> unix_mode::kHighHalfShift : header.ExternalAttributes;
    entry.DateTime = ZipDateTimeToDateTime(header.ModDate, header.ModTime);
    ReadCentralExtraField(entry, header, name, ReadText(Archive(), header.ExtraFieldLength));
    if (header.FileCommentLength != 0) {
      Archive().SetPosition(Archive().Position() + header.FileCommentLength);
    }
    extent.End = static_cast<uint64_t>(Archive().Position());
  }
  return extent;
}

void TUnZipper::ReadCentralExtraField(TFullZipFileEntry& entry, const CentralFileHeader& header,
                                      const std::string& name, const std::string& extra) {
  ForEachExtraBlock(extra, [&](uint16_t id, uint16_t dataSize, LeCursor& block) {
    if (id == Zip64ExtraInfo::kHeaderId && dataSize == Zip64ExtraInfo::kFullSize) {
      // A full block gives 0 for what it leaves out.
      const Zip64ExtraInfo info = Zip64ExtraInfo::ReadFull(block);
      if (info.CompressedSize != 0) entry.CompressedSize = info.CompressedSize;
      if (info.UncompressedSize != 0) entry.Size = ClampedSize(info.UncompressedSize);
      if (info.LocalHeaderOffset != 0) entry.LocalHeaderOffset = CheckedOffset(info.LocalHeaderOffset);
    } else if (id == Zip64ExtraInfo::kHeaderId) {
      // A shorter block holds exactly the values that the header marks with all ones.
      const Zip64ExtraInfo info = Zip64ExtraInfo::ReadShort(block, header.UncompressedSize, header.CompressedSize,
                                                            header.LocalHeaderOffset, header.DiskNumberStart);
      entry.CompressedSize = info.CompressedSize;
      entry.Size = ClampedSize(info.UncompressedSize);
      entry.LocalHeaderOffset = CheckedOffset(info.LocalHeaderOffset);
    } else if (id == UnicodePathExtra::kHeaderId && dataSize >= UnicodePathExtra::kFixedSize) {
      if (const auto utf8Name = UnicodePathExtra::NameFor(block, name)) entry.SetUTF8ArchiveFileName(*utf8Name);
    }
  });
}
