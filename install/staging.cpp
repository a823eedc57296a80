#include "install/staging.h"

#include "base/ascii.h"
#include "base/errors.h"
#include "base/page_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::string::size_type kExtensionLength = 4;

void WriteFully(TStream& to, const unsigned char* data, std::size_t count) {
  while (count > 0) {
    const std::size_t written = to.Write(data, count);
    // Zero means failure; without the exception the loop would never end.
    if (written == 0) throw EWriteError();
    data += written;
    count -= written;
  }
}

// The held file as one run of the reader sees it: its bytes, read-only; the file stays open after the run.
class HeldFile final : public TStream {
public:
  explicit HeldFile(TStream& file) : file_(file) {}

  size_t Read(void* buffer, size_t count) override { return file_.Read(buffer, count); }
  size_t Write(const void*, size_t) override { return 0; }
  void SetPosition(int64_t position) override { file_.SetPosition(position); }
  int64_t Position() override { return file_.Position(); }
  int64_t Size() override { return file_.Size(); }

private:
  TStream& file_;
};

}  // namespace

std::string PackageResourceName(const std::string& item) {
  if (item.size() <= kExtensionLength) return {};
  std::string name = item.substr(0, item.size() - kExtensionLength);
  std::transform(name.begin(), name.end(), name.begin(), AsciiUpper);
  return name;
}

std::string TempFolderText(const EnvironmentLookup& environment) {
  std::string folder = environment("TEMP");
  if (folder.empty()) folder = environment("TMP");
  // An empty text stays empty instead of becoming the drive's root.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

std::string StagedPath(const std::string& tempFolderText, const std::string& item) {
  return tempFolderText + '\\' + item;
}

size_t ResourceView::Read(void* buffer, size_t count) {
  // The position never passes the size, so this cannot wrap; at the end it gives 0.
  const size_t taken = std::min(count, resource_.size - position_);
  if (taken != 0) std::memcpy(buffer, resource_.data + position_, taken);
  position_ += taken;
  return taken;
}

size_t ResourceView::Write(const void*, size_t) { return 0; }

void ResourceView::SetPosition(int64_t position) {
  // The size itself is allowed as the end position.
  if (position < 0 || static_cast<uint64_t>(position) > resource_.size) throw EReadError();
  position_ = static_cast<size_t>(position);
}

void CopyInChunks(TStream& from, TStream& to) {
  auto remaining = static_cast<std::uint64_t>(from.Size());
  // Page-aligned, as the file's write takes it best.
  PageBuffer buffer(static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunkSize, remaining)));
  while (remaining > 0) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), remaining));
    from.ReadBuffer(buffer.data(), count);
    WriteFully(to, buffer.data(), count);
    remaining -= count;
  }
}

std::unique_ptr<TStream> TStagedUnZipper::OpenArchiveFile() { return std::make_unique<HeldFile>(staged_); }
