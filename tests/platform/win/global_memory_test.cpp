/*
 * Exercises the Global memory calls: lock counts, resizing, flag changes, dead handles and forced
 * failures. A moveable block's handle is not its address, so its bytes are reached through
 * GlobalLock, while a fixed block's handle is the address itself. A reallocation can replace a
 * fixed block's handle, so the tests go on with the returned one and free that. The fixture
 * compares the number of live blocks before and after each test, which turns a forgotten
 * GlobalFree into a failure.
 */
#include "platform/win/global_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Every test must give back what it allocates.
class GlobalMemoryTest : public ::testing::Test {
 protected:
  // Counting from the current number and not from zero keeps blocks that were already alive from
  // failing this test.
  void SetUp() override { baseline_ = uao::win::LiveGlobalBlocks(); }
  void TearDown() override {
    // Disarms the failure hook in case a test stopped at an ASSERT before it fired.
    uao::win::FailGlobalAllocationAfter(0);
    EXPECT_EQ(uao::win::LiveGlobalBlocks(), baseline_);
  }

  size_t baseline_ = 0;
};

TEST_F(GlobalMemoryTest, MoveableBlockCountsLocksAndKeepsShareFlag) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 10);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(uao::win::LiveGlobalBlocks(), baseline_ + 1);
  EXPECT_EQ(GlobalSize(h), 10u);
  EXPECT_EQ(GlobalFlags(h), GMEM_SHARE);

  auto* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_NE(static_cast<void*>(p), h);
  EXPECT_EQ(GlobalLock(h), p);
  // The low byte of the flags is the lock count, here 2 after two locks, beside the share flag.
  EXPECT_EQ(GlobalFlags(h), GMEM_SHARE | 2);
  EXPECT_EQ(GlobalHandle(p), h);

  // The result tells whether the block is still locked: the count goes from 2 to 1 (true), then to
  // 0 (false). A third unlock must leave it at 0 and not wrap it.
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h)) << "unlocking an unlocked block";
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST_F(GlobalMemoryTest, FixedBlockIsItsOwnPointerWithoutLockCount) {
  HGLOBAL h = GlobalAlloc(GPTR, 16);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalLock(h), h);
  // The lock above was not counted, so the flags stay zero.
  EXPECT_EQ(GlobalFlags(h), 0u);
  EXPECT_EQ(GlobalHandle(h), h);
  const auto* bytes = static_cast<const unsigned char*>(h);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_FALSE(GlobalUnlock(h));
  GlobalFree(h);
}

TEST_F(GlobalMemoryTest, ReAllocKeepsBytesAndZeroesOnlyTheGrownPartWhenAsked) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  ASSERT_NE(h, nullptr);
  std::memcpy(GlobalLock(h), "abcd", 4);
  GlobalUnlock(h);

  // Shrinking first leaves stale bytes past the new end; growing with zero-init must clear them.
  ASSERT_EQ(GlobalReAlloc(h, 2, 0), h);
  EXPECT_EQ(GlobalSize(h), 2u);
  ASSERT_EQ(GlobalReAlloc(h, 4096, GMEM_ZEROINIT), h) << "a moveable block keeps its handle";
  EXPECT_EQ(GlobalSize(h), 4096u);
  const auto* p = static_cast<const char*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(p, "ab", 2), 0);
  // Bytes 2 and 3 held "cd" before the shrink, so they would show up here if only the bytes past
  // the old allocation were cleared.
  for (int i = 2; i < 4096; ++i) ASSERT_EQ(p[i], 0) << i;
  GlobalUnlock(h);

  ASSERT_EQ(GlobalReAlloc(h, 8192, 0), h);
  // Without GMEM_ZEROINIT the grown part has no defined content, so only the two kept bytes are
  // compared.
  EXPECT_EQ(std::memcmp(GlobalLock(h), "ab", 2), 0);
  GlobalUnlock(h);
  GlobalFree(h);
}

TEST_F(GlobalMemoryTest, LockedOrFixedBlocksGrowOnlyWhenAllowedToMove) {
  HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 8);
  void* locked = GlobalLock(moveable);
  // The caller holds the locked address, so growth that may need another place is refused unless
  // GMEM_MOVEABLE permits a move.
  EXPECT_EQ(GlobalReAlloc(moveable, 1 << 20, 0), nullptr);
  EXPECT_EQ(GlobalSize(moveable), 8u) << "a failed reallocation leaves the block";
  EXPECT_EQ(GlobalReAlloc(moveable, 4, 0), moveable) << "shrinking in place is allowed";
  // This second lock raises the count to 2, hence the two unlocks below.
  EXPECT_EQ(GlobalLock(moveable), locked);
  GlobalUnlock(moveable);
  GlobalUnlock(moveable);
  GlobalFree(moveable);

  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 8);
  std::memcpy(fixed, "12345678", 8);
  EXPECT_EQ(GlobalReAlloc(fixed, 1 << 20, 0), nullptr);
  // Without GMEM_MODIFY, GMEM_MOVEABLE only permits a new address; it does not turn the block into
  // a moveable one.
  HGLOBAL moved = GlobalReAlloc(fixed, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(GlobalLock(moved), moved) << "a fixed block stays fixed";
  EXPECT_EQ(std::memcmp(moved, "12345678", 8), 0);
  // The block may have grown in place, and then the old handle is still the live one.
  if (moved != fixed) {
    EXPECT_EQ(GlobalFlags(fixed), GMEM_INVALID_HANDLE);
  }
  GlobalFree(moved);
}

TEST_F(GlobalMemoryTest, ModifyChangesFlagsOnly) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
  // With GMEM_MODIFY the size argument is ignored, so the block keeps its 8 bytes.
  EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MODIFY | GMEM_DISCARDABLE), h);
  EXPECT_EQ(GlobalSize(h), 8u);
  EXPECT_EQ(GlobalFlags(h), GMEM_DISCARDABLE);
  GlobalFree(h);

  // A fixed block made moveable is reached through a new handle that counts locks.
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 8);
  HGLOBAL converted = GlobalReAlloc(fixed, 0, GMEM_MODIFY | GMEM_MOVEABLE);
  ASSERT_NE(converted, nullptr);
  ASSERT_NE(converted, fixed);
  EXPECT_EQ(GlobalFlags(fixed), GMEM_INVALID_HANDLE);
  // The bytes stay where they were: the old address is still what a lock returns, but it no longer
  // works as a handle.
  EXPECT_EQ(GlobalLock(converted), fixed);
  EXPECT_EQ(GlobalFlags(converted), 1u);
  GlobalUnlock(converted);
  GlobalFree(converted);
}

TEST_F(GlobalMemoryTest, MoveableBlockOfNoBytesIsDiscardedUntilGrown) {
  HGLOBAL h = GlobalAlloc(GHND, 0);
  ASSERT_NE(h, nullptr);
  // The handle is valid but has no memory behind it, so there is no address to return.
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalFlags(h), GMEM_DISCARDED);
  ASSERT_EQ(GlobalReAlloc(h, 3, GMEM_ZEROINIT), h);
  const auto* p = static_cast<const char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, "\0\0\0", 3), 0);
  GlobalUnlock(h);
  ASSERT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h) << "no bytes discards it again";
  EXPECT_EQ(GlobalFlags(h), GMEM_DISCARDED);
  GlobalFree(h);

  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 0);
  EXPECT_NE(GlobalLock(fixed), nullptr) << "a fixed block always has an address";
  GlobalFree(fixed);
}

TEST_F(GlobalMemoryTest, StaleAndForeignHandlesAreRejected) {
  int local = 0;
  HGLOBAL foreign = &local;
  HGLOBAL stale = GlobalAlloc(GMEM_MOVEABLE, 4);
  GlobalFree(stale);
  // One handle never was a block and the other is already freed; each call must recognise both and
  // report failure in its own way.
  for (HGLOBAL bad : {foreign, stale}) {
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_FALSE(GlobalUnlock(bad));
    EXPECT_EQ(GlobalSize(bad), 0u);
    EXPECT_EQ(GlobalFlags(bad), GMEM_INVALID_HANDLE);
    EXPECT_EQ(GlobalReAlloc(bad, 8, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalFree(bad), bad) << "a failed free returns the handle";
  }
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
  EXPECT_EQ(GlobalHandle(&local), nullptr);
}

TEST_F(GlobalMemoryTest, FailureHookFailsExactlyTheNthAllocation) {
  HGLOBAL keep = GlobalAlloc(GMEM_MOVEABLE, 4);
  // Allocations and reallocations share the count: first is 1, growing to 64 is 2, growing to 128
  // is 3 and fails. The block in keep was made before arming and does not count.
  uao::win::FailGlobalAllocationAfter(3);
  HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 4);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(GlobalReAlloc(keep, 64, GMEM_MOVEABLE), keep);
  EXPECT_EQ(GlobalReAlloc(keep, 128, GMEM_MOVEABLE), nullptr) << "the third counts";
  EXPECT_EQ(GlobalSize(keep), 64u);
  HGLOBAL after = GlobalAlloc(GMEM_MOVEABLE, 4);
  EXPECT_NE(after, nullptr) << "the hook fires once";

  uao::win::FailGlobalAllocationAfter(1);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 1), nullptr);
  for (HGLOBAL h : {keep, first, after}) GlobalFree(h);
}

TEST_F(GlobalMemoryTest, HugeSizesFailWithoutWrapping) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  // Adding a header or rounding up could wrap the sizes near SIZE_MAX to a small number: SIZE_MAX
  // - 64 plus 65 is 0. The last size does not wrap but is far too large to allocate.
  for (SIZE_T huge : {SIZE_MAX, SIZE_MAX - 1, SIZE_MAX - 64, SIZE_MAX / 2 + 1, SIZE_T{1} << 48}) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, huge), nullptr) << huge;
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, huge), nullptr) << huge;
    EXPECT_EQ(GlobalReAlloc(h, huge, GMEM_MOVEABLE | GMEM_ZEROINIT), nullptr) << huge;
    EXPECT_EQ(GlobalSize(h), 4u);
  }
  GlobalFree(h);
}

}  // namespace
