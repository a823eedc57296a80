// The archive's read-ahead against the file it reads: whatever the order of moves and reads, every read gives
// exactly the file's bytes at that position, short only at the file's end.
#include "tests/support/expect_error.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"
#include "zip/file_stream.h"
#include "zip/read_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int64_t kBlock = static_cast<int64_t>(ReadAhead::kBlockSize);
constexpr int64_t kKept = static_cast<int64_t>(ReadAhead::kKeptBehind);

// Bytes without a period, so that a block placed at the wrong offset cannot read as the right one.
std::string Noise(size_t size) {
  std::string bytes(size, '\0');
  uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

struct Step {
  int64_t position;  // where to move first; -1 reads on from where the last step stopped
  size_t count;
};

struct ReadAheadCase {
  const char* name;
  std::vector<Step> steps;
};

constexpr int64_t kFileSize = 3 * kBlock + 12345;

const ReadAheadCase kCases[] = {
    {"sequential pieces across several blocks",
     {{0, 65536}, {-1, 65536}, {-1, 65536}, {-1, 65536}, {-1, 65536}, {-1, 65536}, {-1, 300000}, {-1, 400000}}},
    {"a read straddling a block's end", {{kBlock - 10, 20}, {-1, 30}}},
    {"back into the kept end of the previous block, as after a decoder's overshoot",
     {{0, static_cast<size_t>(kBlock + 1000)}, {kBlock - kKept + 1, 100}, {-1, 200000}}},
    {"back past what the block kept", {{0, static_cast<size_t>(kBlock + 1000)}, {kBlock - kKept - 1, 100}}},
    {"back to the file's start after reading its end", {{kFileSize - 100, 100}, {0, 46}}},
    {"forward past the block", {{10, 30}, {2 * kBlock + 7, 50}}},
    {"a read larger than a block", {{3, static_cast<size_t>(2 * kBlock + 5)}}},
    {"the last bytes come back short", {{kFileSize - 5, 10}, {-1, 10}}},
    {"past the end reads nothing", {{kFileSize + 5, 10}}},
};

class ZipReadAhead : public ::testing::TestWithParam<ReadAheadCase> {};

TEST_P(ZipReadAhead, GivesTheFilesBytes) {
  ScratchFolder dir;
  const std::string content = Noise(static_cast<size_t>(kFileSize));
  WriteWholeFile(dir.Path() / "archive.zip", content);
  ReadAhead stream(std::make_unique<TFileStream>(dir / "archive.zip", FileMode::OpenRead));
  int64_t at = 0;
  for (const Step& step : GetParam().steps) {
    if (step.position >= 0) {
      stream.SetPosition(step.position);
      at = step.position;
    }
    std::string got(step.count, '\0');
    got.resize(stream.Read(got.data(), got.size()));
    const size_t from = static_cast<size_t>(std::min<int64_t>(at, kFileSize));
    EXPECT_EQ(got, content.substr(from, step.count)) << "read of " << step.count << " at " << at;
    at += static_cast<int64_t>(got.size());
    EXPECT_EQ(stream.Position(), at);
  }
  EXPECT_EQ(stream.Size(), kFileSize);
}

INSTANTIATE_TEST_SUITE_P(Moves, ZipReadAhead, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

// The file refuses a negative position; the read-ahead raises as the file does instead of reading other bytes.
TEST(ZipReadAheadFailure, PositionTheFileRefusesRaisesTheReadError) {
  ScratchFolder dir;
  WriteWholeFile(dir.Path() / "archive.zip", Noise(100));
  ReadAhead stream(std::make_unique<TFileStream>(dir / "archive.zip", FileMode::OpenRead));
  EXPECT_EQ(ErrorOf<EReadError>([&] { stream.SetPosition(-1); }), "Stream read error");
}

}  // namespace
