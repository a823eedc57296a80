#include "base/unique_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Handles are small integers here, -1 the invalid one; every close is recorded.
std::vector<int> closed;

struct CountedTraits {
  using Pointer = int;
  static Pointer Invalid() noexcept { return -1; }
  static void Close(Pointer handle) noexcept { closed.push_back(handle); }
};
using Counted = UniqueHandle<CountedTraits>;

class UniqueHandleTest : public testing::Test {
protected:
  void SetUp() override { closed.clear(); }
};

TEST_F(UniqueHandleTest, ClosesOnceAtScopeEndAndNeverTheInvalidValue) {
  { Counted empty; Counted held(7); }
  EXPECT_EQ(closed, std::vector<int>{7});
}

TEST_F(UniqueHandleTest, MoveAssignmentClosesTheOldHandleAtOnceAndEmptiesTheSource) {
  Counted target(1);
  Counted source(2);
  target = std::move(source);
  EXPECT_EQ(closed, std::vector<int>{1});
  EXPECT_FALSE(source);
  EXPECT_EQ(target.Get(), 2);
}

TEST_F(UniqueHandleTest, SelfMoveKeepsTheHandle) {
  Counted held(3);
  Counted& alias = held;
  held = std::move(alias);
  EXPECT_TRUE(closed.empty());
  EXPECT_EQ(held.Get(), 3);
}

TEST_F(UniqueHandleTest, ReleaseGivesUpWithoutClosingAndReceiveClosesFirst) {
  Counted held(4);
  EXPECT_EQ(held.release(), 4);
  EXPECT_FALSE(held);
  Counted filled(5);
  *filled.Receive() = 6;
  EXPECT_EQ(closed, std::vector<int>{5});
  EXPECT_EQ(filled.Get(), 6);
}

}  // namespace
