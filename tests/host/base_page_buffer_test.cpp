#include "base/page_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

bool StartsOnAPage(const PageBuffer& buffer) {
  return reinterpret_cast<std::uintptr_t>(buffer.data()) % PageBuffer::kPageSize == 0;
}

}  // namespace

// Odd sizes and a small allocation just before would move an ordinary buffer off the page boundary.
TEST(PageBuffer, StartsOnAPageWhateverItsSizeAndWhenItGrows) {
  for (const size_t size : {size_t{1}, size_t{4095}, size_t{65536}, size_t{262144 + 17}}) {
    SCOPED_TRACE(size);
    const auto before = std::make_unique<char[]>(size % 61 + 1);
    PageBuffer buffer(size);
    EXPECT_EQ(buffer.size(), size);
    EXPECT_TRUE(StartsOnAPage(buffer));
    buffer.data()[size - 1] = 1;  // the whole size is there (the sanitizers check)
    buffer.Reserve(size / 2);
    EXPECT_EQ(buffer.size(), size);
    buffer.Reserve(size * 2 + 3);
    EXPECT_EQ(buffer.size(), size * 2 + 3);
    EXPECT_TRUE(StartsOnAPage(buffer));
    buffer.data()[size * 2 + 2] = 1;
  }
  PageBuffer empty;
  EXPECT_EQ(empty.size(), 0u);
  empty.Reserve(100);
  EXPECT_TRUE(StartsOnAPage(empty));
}
