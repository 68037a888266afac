/*
 * Checks the block format in which annotations travel through global memory: a two-byte count
 * followed by entries, each a class tag and the object's record. Expected blocks are put together
 * byte by byte and compared with what the writers produce, then given to the readers. Reading
 * appends to a list or returns a single annotation, and leaves the block unchanged. Damaged blocks
 * yield the entries that were complete before the damage. Whoever receives a block must free it,
 * which the fixture checks by counting live blocks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "annotations/mark.h"
#include "document/doc.h"
#include "document/list.h"
#include "platform/win/global_memory.h"
#include "tests/document/bytes.h"

namespace {

using uao::document::testing::BlockOf;
using uao::document::testing::Bytes;
using uao::document::testing::BytesOf;
using uao::document::testing::Cat;
using uao::document::testing::Hex;
using uao::document::testing::NewClassTag;
using uao::document::testing::Store;
using uao::document::testing::U32;

// Annotations whose every stored field tells them apart by `seed`.
template <typename Kind>
Kind* Made(BYTE seed) {
  // The caller owns the result. With seed 2 the colour is 0x00020406, the rectangle 2, 3, 4, 5,
  // the pen width 6, and the position bytes are 0x02 and 0x12.
  auto* annotation = new Kind;
  annotation->crColor = 0x00010203u * seed;
  annotation->rcPos = {seed, seed + 1, seed + 2, seed + 3};
  annotation->iPenWidth = seed + 4;
  annotation->crTextColor = 0x00050607u * seed;
  std::memset(annotation->posStart.bytes, seed, sizeof annotation->posStart.bytes);
  std::memset(annotation->posEnd.bytes, seed + 0x10, sizeof annotation->posEnd.bytes);
  return annotation;
}

// The 28-byte base record of Made(seed).
Bytes BaseRecord(BYTE seed) {
  // Seven four-byte values in stored order: colour, the four rectangle sides, pen width and text
  // colour. It must change together with Made.
  return Cat({U32(0x00010203u * seed), U32(seed), U32(seed + 1), U32(seed + 2), U32(seed + 3), U32(seed + 4),
              U32(0x00050607u * seed)});
}

Bytes Repeat(BYTE value, size_t count) { return Bytes(count, value); }

// The list (mark 1, highlight 2, mark 3) from the head, as a list block: the second mark
// names its class by the index 1 that the first class tag took.
Bytes ThreeEntryBlock() {
  // The class takes index 1 and the first mark index 2. The high bit in "01 80" marks a class
  // index, so the second mark needs two bytes where the first needed a 14-byte tag.
  return Cat({Hex("03 00"), NewClassTag("CUAOMark", 4), BaseRecord(1), NewClassTag("CUAOTextHighlight", 4),
              BaseRecord(2), Repeat(2, 16), Repeat(0x12, 16), Hex("01 80"), BaseRecord(3)});
}

void FillThree(CObList& list) {
  list.AddTail(Made<CUAOMark>(1));
  list.AddTail(Made<CUAOTextHighlight>(2));
  list.AddTail(Made<CUAOMark>(3));
}

// Class name and record of each annotation from the head.
std::vector<Bytes> Contents(const CObList& list) {
  std::vector<Bytes> out;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    CObject* annotation = list.GetNext(position);
    // The class name is included because the record bytes alone do not tell which kind wrote them.
    out.push_back(
        Cat({uao::document::testing::Text(annotation->GetRuntimeClass()->m_lpszClassName), Store(*annotation)}));
  }
  return out;
}

class BlobTest : public ::testing::Test {
 protected:
  void SetUp() override { m_nLiveBlocks = uao::win::LiveGlobalBlocks(); }
  // Compared with the count from SetUp, not with zero, so blocks that were alive before the test
  // do not matter.
  void TearDown() override { EXPECT_EQ(uao::win::LiveGlobalBlocks(), m_nLiveBlocks) << "a block leaked"; }

 private:
  size_t m_nLiveBlocks = 0;
};

TEST_F(BlobTest, ListToMemWritesTheListBlockIntoAShareableBlockTheCallerOwns) {
  CUAOList list;
  FillThree(list);
  // Memory that held other bytes just before, as the new block is likely to get.
  HGLOBAL used = BlockOf(Bytes(4096, 0xAB));
  GlobalFree(used);
  void* blob = nullptr;
  list.ListToMem(&blob);
  ASSERT_NE(blob, nullptr);
  auto* block = static_cast<HGLOBAL>(blob);
  const Bytes expected = ThreeEntryBlock();
  // Only the leading part is compared, because the block is larger than the list data.
  EXPECT_EQ(BytesOf(block, expected.size()), expected);
  // Unlocked, shareable, grown in whole steps of 4096, and zero after the data.
  EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_SHARE));
  EXPECT_EQ(GlobalSize(block) % 4096, 0u);
  const Bytes all = BytesOf(block);
  EXPECT_EQ(Bytes(all.begin() + static_cast<std::ptrdiff_t>(expected.size()), all.end()),
            Bytes(all.size() - expected.size(), 0));
  EXPECT_EQ(list.GetCount(), 3);
  CUAODoc().FreeMem(blob);
}

TEST_F(BlobTest, EmptyListGivesACountOfZeroAndReadsAsNothing) {
  CUAOList list;
  void* blob = nullptr;
  list.ListToMem(&blob);
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(BytesOf(static_cast<HGLOBAL>(blob), 2), Hex("00 00"));
  CUAOList read;
  read.MemToList(blob);
  EXPECT_TRUE(read.IsEmpty());
  CUAODoc doc;
  EXPECT_EQ(doc.MemToRir(blob), nullptr);
  EXPECT_EQ(doc.AddRir(blob), 0);
  // Adding nothing must not mark the document as modified.
  EXPECT_EQ(doc.bModified, 0);
  doc.FreeMem(blob);
}

TEST_F(BlobTest, ReadingAppendsInBlockOrderAndLeavesTheBlockAsItWas) {
  HGLOBAL block = BlockOf(ThreeEntryBlock());
  CUAOList first;
  // An annotation with a seed the block does not use, to show that reading adds behind it instead
  // of replacing it.
  first.AddTail(Made<CUAOMark>(9));
  first.MemToList(block);
  CUAOList second;
  // Reading through the document into a given list must give the same result as MemToList.
  CUAODoc().MemToRir(block, &second);

  CUAOList expected;
  FillThree(expected);
  std::vector<Bytes> wanted = Contents(expected);
  EXPECT_EQ(Contents(second), wanted);
  wanted.insert(wanted.begin(), Cat({uao::document::testing::Text("CUAOMark"), BaseRecord(9)}));
  EXPECT_EQ(Contents(first), wanted);
  // Two readings made two independent sets.
  EXPECT_NE(first.GetTail(), second.GetTail());
  EXPECT_EQ(BytesOf(block), ThreeEntryBlock());
  // Every lock taken while reading has been released again.
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
  GlobalFree(block);
}

TEST_F(BlobTest, AddRirPutsTheBlocksAnnotationsAboveTheOldOnesInBlockOrder) {
  CUAOList source;
  FillThree(source);
  void* blob = nullptr;
  source.ListToMem(&blob);

  CUAODoc doc;
  CUAOMark* old = Made<CUAOMark>(4);
  doc.AddRir(old);
  // Cleared after adding the old mark, so the 1 below can only come from adding the blob.
  doc.bModified = 0;
  EXPECT_EQ(doc.AddRir(blob), 3);
  EXPECT_EQ(doc.bModified, 1);
  ASSERT_EQ(doc.lstRir.GetCount(), 4);
  EXPECT_EQ(doc.lstRir.GetTail(), old);
  // Unlinks the old mark without deleting it, leaving just the three new ones to compare; the test
  // then deletes it itself.
  doc.lstRir.RemoveTail();
  EXPECT_EQ(Contents(doc.lstRir), Contents(source));
  delete old;
  doc.FreeMem(blob);
}

TEST_F(BlobTest, RirToMemAndBackGivesANewEqualAnnotation) {
  CUAODoc doc;
  CUAOTextHighlight* original = Made<CUAOTextHighlight>(5);
  doc.AddRir(original);
  void* blob = nullptr;
  doc.RirToMem(original, &blob);
  // Two bytes of count, a tag of 6 bytes plus the 17 letters of the class name, and a record of 28
  // + 16 + 16 bytes.
  EXPECT_EQ(BytesOf(static_cast<HGLOBAL>(blob), 2 + 23 + 60),
            Cat({Hex("01 00"), NewClassTag("CUAOTextHighlight", 4), BaseRecord(5), Repeat(5, 16), Repeat(0x15, 16)}));

  CUAO* copy = doc.MemToRir(blob);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(CUAOTextHighlight));
  EXPECT_EQ(copy->iType, 8);
  EXPECT_EQ(Store(*copy), Store(*original));
  // The annotation that was read belongs to the caller and does not enter the document's list.
  EXPECT_EQ(doc.lstRir.GetCount(), 1);
  EXPECT_EQ(doc.lstRir.GetHead(), original);
  delete copy;

  void* empty = nullptr;
  // A null annotation still gives a block, one that counts zero entries.
  doc.RirToMem(nullptr, &empty);
  EXPECT_EQ(BytesOf(static_cast<HGLOBAL>(empty), 2), Hex("00 00"));
  doc.FreeMem(empty);
  doc.FreeMem(blob);
}

TEST_F(BlobTest, MemToRirReturnsTheFirstAndDeletesTheRest) {
  HGLOBAL block = BlockOf(ThreeEntryBlock());
  CUAO* first = CUAODoc().MemToRir(block);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Store(*first), BaseRecord(1));
  delete first;
  GlobalFree(block);
}

TEST_F(BlobTest, ACutBlockYieldsTheAnnotationsCompletedBeforeTheCut) {
  const Bytes whole = ThreeEntryBlock();
  // Ends of the three entries: the first mark's record, the highlight's, the second mark's.
  const size_t ends[] = {2 + 14 + 28, 2 + 14 + 28 + 23 + 60, whole.size()};
  // Includes size 0, an empty block, and the full size, where nothing is missing.
  for (size_t size = 0; size <= whole.size(); ++size) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    HGLOBAL block = BlockOf(cut);
    CUAOList read;
    read.MemToList(block);
    int complete = 0;
    for (size_t end : ends) complete += size >= end ? 1 : 0;
    EXPECT_EQ(read.GetCount(), complete) << "cut at " << size;
    EXPECT_EQ(BytesOf(block), cut);
    GlobalFree(block);
  }
}

TEST_F(BlobTest, EntriesOutsideTheAnnotationFamilyEndTheReading) {
  struct Case {
    const char* name;
    Bytes second;  // what follows a complete first mark
  };
  // The first mark used up index 1 for its class and 2 for itself. So "02 00" points back to that
  // mark, and "05 80" names a class index not yet given.
  const Case cases[] = {
      {"class not in the family", Cat({NewClassTag("CObList", 0)})},
      {"family class with another schema", Cat({NewClassTag("CUAOText", 5), BaseRecord(2)})},
      {"the document's class", Cat({NewClassTag("CUAODoc", 0xFFFF)})},
      {"null object", Hex("00 00")},
      {"back-reference to the first object", Hex("02 00")},
      {"class index that was never given", Hex("05 80")},
      {"name with a different case", Cat({NewClassTag("CUAOmark", 4), BaseRecord(2)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count promises two entries, but the reader must stop at the second and keep the first.
    HGLOBAL block = BlockOf(Cat({Hex("02 00"), NewClassTag("CUAOMark", 4), BaseRecord(1), c.second}));
    CUAOList read;
    read.MemToList(block);
    EXPECT_EQ(read.GetCount(), 1);
    GlobalFree(block);
  }
}

TEST_F(BlobTest, NullOrEmptyBlocksReadAsNothingAndFreeMemOfNullIsHarmless) {
  CUAOList read;
  read.MemToList(nullptr);
  HGLOBAL empty = BlockOf({});
  read.MemToList(empty);
  EXPECT_TRUE(read.IsEmpty());
  CUAODoc doc;
  doc.MemToRir(empty, nullptr);
  EXPECT_EQ(doc.MemToRir(nullptr), nullptr);
  // The cast selects the overload that takes a block, as AddRir also accepts an annotation
  // pointer.
  EXPECT_EQ(doc.AddRir(static_cast<void*>(nullptr)), 0);
  doc.FreeMem(empty);
  doc.FreeMem(nullptr);
}

TEST_F(BlobTest, AWriteThatRunsOutOfBlockMemoryHandsBackAValidEmptyList) {
  // Enough marks for the block to grow several times while it is written.
  CUAOList list;
  // The seed wraps after 255, which does no harm here. The data is 2 + 42 + 399 * 30 = 12014
  // bytes, just under three steps of 4096.
  for (int i = 0; i < 400; ++i) list.AddTail(Made<CUAOMark>(static_cast<BYTE>(i)));
  void* blob = nullptr;
  list.ListToMem(&blob);
  const Bytes whole = BytesOf(static_cast<HGLOBAL>(blob));
  CUAODoc().FreeMem(blob);
  ASSERT_GE(whole.size(), 3u * 4096);

  // Each failure point is tried once; a write needs far fewer allocations than this bound, so
  // a writer that never completes fails the test instead of looping.
  constexpr unsigned kMostAllocations = 64;
  int failures = 0;
  bool completed = false;
  for (unsigned n = 1; n <= kMostAllocations; ++n) {
    // This counts global memory allocations, not those of operator new.
    uao::win::FailGlobalAllocationAfter(n);
    list.ListToMem(&blob);
    // Disarmed at once, so that the checks below run without a planned failure.
    uao::win::FailGlobalAllocationAfter(0);
    ASSERT_NE(blob, nullptr);
    const Bytes got = BytesOf(static_cast<HGLOBAL>(blob));
    CUAODoc().FreeMem(blob);
    // Once n exceeds the number of allocations a write makes, nothing fails and the block equals
    // the full one.
    completed = got == whole;
    if (completed) break;
    // The whole block is compared, so the fallback is exactly two bytes long and not a large block
    // with its count set to zero.
    ASSERT_EQ(got, Hex("00 00")) << "failure at allocation " << n;
    ++failures;
  }
  EXPECT_TRUE(completed);
  // At least three allocations must have failed in turn, which shows that growing the block was
  // covered and not just its creation.
  EXPECT_GE(failures, 3);
}

}  // namespace
