// The attribute bits that an extracted file takes from its entry.
#include "zip/attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ZipAttributes, UnixModeToFatAttributes) {
  struct Case {
    std::string name;
    uint32_t mode;
    uint32_t attributes;
  };
  // The name matters as well as the mode: 0x81A4, a regular file with rights 0644, gives 0x20 for
  // "file" but 0x22, with the hidden bit, for ".profile". "." and ".." start with a dot too, yet
  // stay at 0x30.
  const std::vector<Case> cases = {
      {"file", 0x81A4, 0x20}, {"file", 0x8124, 0x21}, {".profile", 0x81A4, 0x22}, {".", 0x41ED, 0x30},
      {"..", 0x41ED, 0x30},   {"dir", 0x41ED, 0x30},  {"link", 0xA1FF, 0x420},    {"fifo", 0x11A4, 0x24},
      {"chr", 0x21A4, 0x24},  {"blk", 0x61A4, 0x24},  {"sock", 0xC1A4, 0x24},     {"typeless", 0x0124, 0x21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZipUnixAttrsToFatAttrs(c.name, c.mode), c.attributes);
  }
}

}  // namespace
