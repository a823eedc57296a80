/*
 * Checks when the owning handle closes what it holds, using closers that only append to a list.
 * Each test compares that list with the handles expected to be closed, in order, so a missing,
 * repeated or early close shows up as a difference.
 */
#include "base/unique_handle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Handles are small integers here, -1 the invalid one; every close is recorded.
std::vector<int> closed;

void Record(int handle) { closed.push_back(handle); }
using Counted = UniqueHandle<HandleTraits<int, -1, Record>>;

class UniqueHandleTest : public testing::Test {
protected:
  // The list is shared by the tests, so each one must start with it empty.
  void SetUp() override { closed.clear(); }
};

TEST_F(UniqueHandleTest, ClosesOnceAtScopeEndAndNeverTheInvalidValue) {
  {
    Counted empty;
    Counted held(7);
  }
  // Both objects are gone here, yet only 7 was recorded.
  EXPECT_EQ(closed, std::vector<int>{7});
}

TEST_F(UniqueHandleTest, MoveAssignmentClosesTheOldHandleAtOnceAndEmptiesTheSource) {
  Counted target(1);
  Counted source(2);
  target = std::move(source);
  EXPECT_EQ(closed, std::vector<int>{1});
  EXPECT_FALSE(source);
  EXPECT_EQ(target.get(), 2);
}

TEST_F(UniqueHandleTest, SelfMoveKeepsTheHandle) {
  Counted held(3);
  // Compilers may warn about a plain self-move; the reference performs the same one without that.
  Counted& alias = held;
  held = std::move(alias);
  EXPECT_TRUE(closed.empty());
  EXPECT_EQ(held.get(), 3);
}

TEST_F(UniqueHandleTest, ReleaseGivesUpWithoutClosingAndPutClosesFirst) {
  Counted held(4);
  EXPECT_EQ(held.release(), 4);
  EXPECT_FALSE(held);
  Counted filled(5);
  *filled.put() = 6;
  // The released 4 is absent, and 6 is still held at this point.
  EXPECT_EQ(closed, std::vector<int>{5});
  EXPECT_EQ(filled.get(), 6);
}

// A pointer kind whose "nothing" is -1, as a file handle's INVALID_HANDLE_VALUE: null is a handle like any other.
std::vector<void*> closedPointers;
void RecordPointer(void* handle) { closedPointers.push_back(handle); }
using FileLike = UniqueHandle<HandleTraits<void*, -1, RecordPointer>>;

TEST_F(UniqueHandleTest, PointerKindWithMinusOneForNothingClosesNullButNeverMinusOne) {
  // A pointer cast from an integer is no constant expression, so the traits take a plain -1 and
  // the pointer is made here.
  void* const nothing = reinterpret_cast<void*>(std::intptr_t{-1});
  {
    FileLike empty;
    FileLike failed(nothing);
    FileLike null(nullptr);
    EXPECT_EQ(empty.get(), nothing);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(null);
  }
  EXPECT_EQ(closedPointers, std::vector<void*>{nullptr});
}

}  // namespace
