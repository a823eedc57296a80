// CRC-32 and the Deflate adaptor, over in-memory streams.
#include "tests/support/zip_fixture.h"
#include "tests/support/zip_test_support.h"
#include "zip/crc32.h"
#include "zip/decompressor.h"
#include "zip/unzipper.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A stream over a string; writes stop at `capacity`, as on a full disk.
class MemoryStream final : public TStream {
public:
  // The default capacity is the largest size_t, which in practice means that writes are not
  // limited.
  explicit MemoryStream(std::string data = {}, size_t capacity = std::string::npos)
      : data_(std::move(data)), capacity_(capacity) {}
  size_t Read(void* buffer, size_t count) override {
    // Clamps the position to the size before subtracting, because the difference is unsigned:
    // position 10 in 4 bytes leaves 0 to read, not a huge count.
    const size_t n = std::min(count, data_.size() - std::min(data_.size(), pos_));
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return n;
  }
  size_t Write(const void* buffer, size_t count) override {
    // Returns a short count when space runs out and does not throw. With a capacity of 20000 and
    // 16384 bytes stored, a write of 16384 takes 3616 and the next takes 0.
    const size_t n = std::min(count, capacity_ - std::min(capacity_, data_.size()));
    data_.append(static_cast<const char*>(buffer), n);
    return n;
  }
  // Moves the reading position alone; writes append at the end wherever it stands.
  void SetPosition(int64_t position) override { pos_ = static_cast<size_t>(position); }
  int64_t Position() override { return static_cast<int64_t>(pos_); }
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  const std::string& data() const { return data_; }

private:
  std::string data_;
  size_t capacity_;
  size_t pos_ = 0;
};

std::string Pattern(size_t size) {
  std::string data(size, '\0');
  // The i / 97 term keeps the data from repeating every 256 bytes: byte 0 is 0, while byte 256 is
  // 2. A chunk written twice or out of place therefore shows up.
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 31 + i / 97) & 0xFF);
  return data;
}

TEST(ZipCrc, TableDefinitionAndZlibAgree) {
  const z_crc_t* zlibTable = get_crc_table();
  for (size_t n = 0; n < 256; ++n) ASSERT_EQ(CRC_32_TAB[n], zlibTable[n]) << n;
  EXPECT_EQ(StringCrc32(""), 0u);
  // 0xCBF43926 is the published check value of CRC-32 for these nine digits.
  EXPECT_EQ(StringCrc32("123456789"), 0xCBF43926u);
  for (const std::string& data : {std::string("a"), Pattern(1), Pattern(4096), Pattern(100003)}) {
    EXPECT_EQ(DataCrc32(0, data.data(), data.size()), StringCrc32(data));
    const size_t half = data.size() / 2;
    // The CRC of the first half seeds the second call, so data fed in pieces must give the CRC of
    // the whole. For one byte the first half is empty and must leave the seed unchanged.
    EXPECT_EQ(DataCrc32(DataCrc32(0, data.data(), half), data.data() + half, data.size() - half), StringCrc32(data));
  }
}

struct InflateCase {
  const char* what;
  std::string input;
  std::string output;   // expected decoded bytes (on success)
  std::string message;  // expected error, or ""
  size_t capacity = std::string::npos;
};

TEST(ZipInflate, DecodesToTheFinalBlockAndReportsZlibErrors) {
  // Exactly two output chunks of 16384, so the data ends just where a chunk is full.
  const std::string exact = Pattern(2 * 16384);
  const std::string longer = Pattern(70000);
  const std::string compressed = fixture::Deflate(longer);
  const std::vector<InflateCase> cases = {
      {"stream that decodes to nothing", fixture::Deflate(""), "", ""},
      {"exact multiple of the chunk", fixture::Deflate(exact), exact, ""},
      {"bytes after the stream stay out", compressed + "next header bytes", longer, ""},
      {"damaged data", "\xFF\xFF\xFF\xFF" + compressed, "", "data error"},
      {"input ends inside the stream", compressed.substr(0, compressed.size() / 2), "", "buffer error"},
      {"no input at all", "", "", "buffer error"},
      {"output that takes no more", compressed, "", "Stream write error", 20000},
  };
  for (const InflateCase& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStream input(c.input);
    MemoryStream output({}, c.capacity);
    TransferBuffers buffers;
    TInflater inflater(input, output, 16384, buffers);
    EXPECT_EQ(inflater.ZipID(), 8);
    EXPECT_EQ(OutcomeOf<Exception>([&] { inflater.Decompress(); }), c.message);
    // On a failure the output may already hold some decoded bytes, so content and CRC are compared
    // for the successful rows alone.
    if (c.message.empty()) {
      EXPECT_EQ(output.data(), c.output);
      EXPECT_EQ(inflater.CrcValue, StringCrc32(c.output));
    }
  }
}

TEST(ZipInflate, FactoryKnowsDeflateOnly) {
  MemoryStream input, output;
  TFullZipFileEntries entries;
  TUnZipper zip;
  EXPECT_EQ(zip.CreateDecompressor(entries.Add(), 8, input, output)->ZipID(), 8);
  EXPECT_EQ(ErrorOf<EZipError>([&] { zip.CreateDecompressor(entries.Add(), 12, input, output); }),
            "Unsupported compression format 12");
  // The lookup answers null for a method it has no class for, whereas CreateDecompressor above
  // turns method 12 into an error.
  EXPECT_EQ(FindDeCompressorClass(0), nullptr);
  EXPECT_EQ(FindDeCompressorClass(14), nullptr);
}

}  // namespace
