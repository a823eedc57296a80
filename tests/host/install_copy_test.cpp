#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "base/errors.h"
#include "install/chunked_copy.h"
#include "tests/support/expect_error.h"

namespace {

class PatternSource : public ByteSource {
public:
  explicit PatternSource(std::uint64_t size) : size_(size) {}
  std::uint64_t Size() const override { return size_; }
  void ReadFully(void* buffer, std::size_t count) override {
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>((position_ + i) * 7 + 3);
    position_ += count;
    reads.push_back(count);
  }
  std::vector<std::size_t> reads;

private:
  std::uint64_t size_;
  std::uint64_t position_ = 0;
};

// Stores at most `limit` bytes per call and nothing at all once `capacity` is reached.
class LimitedSink : public ByteSink {
public:
  LimitedSink(std::size_t limit, std::size_t capacity) : limit_(limit), capacity_(capacity) {}
  std::size_t Write(const void* data, std::size_t count) override {
    const std::size_t taken = std::min({count, limit_, capacity_ - stored.size()});
    const auto* bytes = static_cast<const unsigned char*>(data);
    stored.insert(stored.end(), bytes, bytes + taken);
    return taken;
  }
  std::vector<unsigned char> stored;

private:
  std::size_t limit_;
  std::size_t capacity_;
};

std::vector<unsigned char> Pattern(std::size_t size) {
  std::vector<unsigned char> bytes(size);
  PatternSource(size).ReadFully(bytes.data(), size);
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
      {100, 0, 100},          // a small resource is read in one piece of its own size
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

}  // namespace
