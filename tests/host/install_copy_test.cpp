#include "base/errors.h"
#include "install/staging.h"
#include "tests/support/expect_error.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/zip_fixture.h"
#include "zip/file_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Counts its reads; a position of its own is all a copy from the start needs.
class PatternSource : public TStream {
public:
  explicit PatternSource(std::uint64_t size) : size_(size) {}
  size_t Read(void* buffer, size_t count) override {
    count = static_cast<size_t>(std::min<std::uint64_t>(count, size_ - position_));
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>((position_ + i) * 7 + 3);
    position_ += count;
    reads.push_back(count);
    return count;
  }
  size_t Write(const void*, size_t) override { return 0; }
  void SetPosition(int64_t position) override { position_ = static_cast<std::uint64_t>(position); }
  int64_t Position() override { return static_cast<int64_t>(position_); }
  int64_t Size() override { return static_cast<int64_t>(size_); }
  std::vector<std::size_t> reads;

private:
  std::uint64_t size_;
  std::uint64_t position_ = 0;
};

// Stores at most `limit` bytes per call and nothing at all once `capacity` is reached.
class LimitedSink : public TStream {
public:
  LimitedSink(std::size_t limit, std::size_t capacity) : limit_(limit), capacity_(capacity) {}
  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void* data, std::size_t count) override {
    const std::size_t taken = std::min({count, limit_, capacity_ - stored.size()});
    const auto* bytes = static_cast<const unsigned char*>(data);
    stored.insert(stored.end(), bytes, bytes + taken);
    return taken;
  }
  void SetPosition(int64_t) override {}
  int64_t Position() override { return static_cast<int64_t>(stored.size()); }
  int64_t Size() override { return static_cast<int64_t>(stored.size()); }
  std::vector<unsigned char> stored;

private:
  std::size_t limit_;
  std::size_t capacity_;
};

std::vector<unsigned char> Pattern(std::size_t size) {
  std::vector<unsigned char> bytes(size);
  PatternSource(size).ReadBuffer(bytes.data(), size);
  return bytes;
}

TEST(CopyInChunks, ReadsFullChunksThenTheRest) {
  const struct {
    std::size_t size;
    std::size_t fullChunks;
    std::size_t last;  // 0: no short chunk
  } cases[] = {
      {17959430, 137, 2566},  // the shipped package
      {kCopyChunkSize, 1, 0},
      {kCopyChunkSize + 1, 1, 1},
      {100, 0, 100},  // a small resource is read in one piece of its own size
      {0, 0, 0},
  };
  for (const auto& c : cases) {
    PatternSource source(c.size);
    LimitedSink sink(SIZE_MAX, SIZE_MAX);
    CopyInChunks(source, sink);
    std::vector<std::size_t> expected(c.fullChunks, kCopyChunkSize);
    if (c.last != 0) expected.push_back(c.last);
    EXPECT_EQ(source.reads, expected) << c.size;
    EXPECT_TRUE(sink.stored == Pattern(c.size)) << c.size;
  }
}

TEST(CopyInChunks, RepeatsShortWritesUntilTheChunkIsStored) {
  PatternSource source(300000);
  LimitedSink sink(1000, SIZE_MAX);
  CopyInChunks(source, sink);
  EXPECT_TRUE(sink.stored == Pattern(300000));
}

TEST(CopyInChunks, WriteStoringNothingIsAWriteError) {
  PatternSource source(300000);
  LimitedSink sink(SIZE_MAX, 200000);
  EXPECT_EQ(ErrorOf<EWriteError>([&] { CopyInChunks(source, sink); }), "Stream write error");
  EXPECT_EQ(sink.stored.size(), 200000u);  // what was written stays
}

// The staged file is the reader's file stream created always: an older, longer file is truncated, and a refusal
// names the path as built with the system's reason.
TEST(CopyInChunks, IntoAFileCreatedAlwaysReplacesAnOlderLongerFile) {
  const ScratchFolder dir("install_copy");
  WriteWholeFile(dir.Path() / "staged.zip", std::string(400000, 'x'));
  {
    PatternSource source(300000);
    TFileStream staged(dir / "staged.zip", FileMode::CreateAlways);
    CopyInChunks(source, staged);
  }
  const std::vector<unsigned char> expected = Pattern(300000);
  EXPECT_EQ(ReadWholeFile(dir.Path() / "staged.zip"), std::string(expected.begin(), expected.end()));

  const std::string missing = dir.Text() + "/missing//staged.zip";
  EXPECT_EQ(ErrorOf<EFCreateError>([&] { TFileStream(missing, FileMode::CreateAlways); }),
            "Unable to create file \"" + missing + "\": No such file or directory");
}

// Nothing is written through a link at the staged name: the file at its end keeps its bytes, and a link to no
// file makes none there.
TEST(StagedFile, LinkAtTheNameIsRefusedAndItsTargetKeepsItsBytes) {
  const ScratchFolder dir("install_staged_link");
  const fs::path target = dir.Path() / "target.bin";
  const fs::path staged = dir.Path() / "staged.zip";
  const struct {
    const char* fault;
    std::function<void()> plant;
    const char* reason;
  } cases[] = {
      {"written through a symbolic link", [&] { fs::create_symlink(target, staged); },
       "Too many levels of symbolic links"},
      {"written through a second name of the file", [&] { fs::create_hard_link(target, staged); }, "Permission denied"},
      {"a file made at the end of a dangling link", [&] { fs::create_symlink(dir.Path() / "nothing.bin", staged); },
       "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    WriteWholeFile(target, "the player's own file");
    c.plant();
    EXPECT_EQ(ErrorOf<EFCreateError>([&] { TFileStream(staged.string(), FileMode::CreateAlways); }),
              "Unable to create file \"" + staged.string() + "\": " + c.reason);
    EXPECT_EQ(ReadWholeFile(target), "the player's own file");
    EXPECT_FALSE(fs::exists(dir.Path() / "nothing.bin"));
    fs::remove(staged);
  }
}

// The reader of a staged archive reads the held file: another archive renamed over the name, or the name
// removed, after the staging changes nothing that the extraction reads or writes.
TEST(StagedFile, ReaderReadsTheHeldFileWhateverBecomesOfItsName) {
  const fixture::Archive pack = fixture::Build({fixture::Deflated("pack.txt", "the pack's own file")});
  const fixture::Archive other = fixture::Build({fixture::Deflated("other.txt", "another program's file")});
  const struct {
    const char* fault;
    std::function<void(const fs::path& staged)> change;
  } cases[] = {
      {"the name opened again after another archive was renamed over it",
       [&](const fs::path& staged) {
         WriteWholeFile(staged.string() + ".other", other.bytes);
         fs::rename(staged.string() + ".other", staged);
       }},
      {"the name opened again after it was removed", [](const fs::path& staged) { fs::remove(staged); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const ScratchFolder dir("install_staged_read");
    const fs::path staged = dir.Path() / "staged.zip";
    TFileStream held(staged.string(), FileMode::CreateAlways);
    held.WriteBuffer(pack.bytes.data(), pack.bytes.size());
    c.change(staged);
    TStagedUnZipper zipper(held);
    ExtractArchive(zipper, staged.string(), (dir.Path() / "game").string());
    EXPECT_EQ(zipper.FileName(), staged.string());
    EXPECT_EQ(FolderListing(dir.Path() / "game"), std::vector<std::string>{"pack.txt"});
    EXPECT_EQ(ReadWholeFile(dir.Path() / "game" / "pack.txt"), "the pack's own file");
  }
}

}  // namespace
