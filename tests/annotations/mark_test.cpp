/*
 * Checks the mark, the text highlight and the bookmark side by side: their defaults, stored
 * records, assignment, copying and answers about themselves. All three share one base record and
 * differ in how many of the two 16-byte positions follow it. Placed builds objects whose fields
 * match the byte constants below, so stored records can be compared byte for byte and loaded ones
 * field by field.
 */
#include "annotations/mark.h"

#include <gtest/gtest.h>

#include "tests/annotations/record_bytes.h"

namespace {

using uao::annotations::testing::Bytes;
using uao::annotations::testing::Cat;
using uao::annotations::testing::ExpectEveryCutRaisesEndOfFile;
using uao::annotations::testing::Hex;
using uao::annotations::testing::Load;
using uao::annotations::testing::Store;

// The base record of a yellow annotation at (1, 2, 3, 4) with pen width 2 and text colour 0.
const Bytes kBase = Hex("ff ff 00 00  01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00  02 00 00 00  00 00 00 00");
// Start and end share no byte value, so swapped or shifted positions cannot pass unnoticed.
const Bytes kStart = Hex("00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f");
const Bytes kEnd = Hex("f0 f1 f2 f3 f4 f5 f6 f7 f8 f9 fa fb fc fd fe ff");

// Fills in only the rectangle and the positions; the colour, pen width and text colour in kBase
// are the defaults of a new object.
template <class T>
T Placed() {
  T a;
  a.rcPos = {1, 2, 3, 4};
  for (BYTE i = 0; i < 16; ++i) {
    a.posStart.bytes[i] = i;
    a.posEnd.bytes[i] = static_cast<BYTE>(0xF0 + i);
  }
  return a;
}

TEST(MarkTest, DefaultsOfTheThreeKinds) {
  CUAOMark mark;
  CUAOTextHighlight highlight;
  CUAOBookMark bookmark;
  EXPECT_EQ(mark.iType, 1);
  EXPECT_EQ(highlight.iType, 8);
  EXPECT_EQ(bookmark.iType, 9);
  for (CUAO* a : {static_cast<CUAO*>(&mark), static_cast<CUAO*>(&highlight), static_cast<CUAO*>(&bookmark)}) {
    EXPECT_EQ(a->crColor, 0x0000FFFFu);
    EXPECT_EQ(a->rcPos.left, -100);
    EXPECT_EQ(a->rcPos.bottom, -100);
    EXPECT_EQ(a->iPenWidth, 2);
    EXPECT_EQ(a->iState, 1);
    EXPECT_EQ(a->bEmpty, 0);
  }
}

TEST(MarkTest, RecordsAreTheBaseRecordAndTheRawPositions) {
  CUAOMark mark = Placed<CUAOMark>();
  CUAOTextHighlight highlight = Placed<CUAOTextHighlight>();
  CUAOBookMark bookmark = Placed<CUAOBookMark>();
  // The mark has both positions filled in as well, yet its record stops after the 28 base bytes.
  EXPECT_EQ(Store(mark), kBase);
  EXPECT_EQ(Store(highlight), Cat({kBase, kStart, kEnd}));
  EXPECT_EQ(Store(bookmark), Cat({kBase, kStart}));
  // 28 + 16 + 16 bytes for the highlight, and 28 + 16 for the bookmark.
  EXPECT_EQ(Store(highlight).size(), 60u);
  EXPECT_EQ(Store(bookmark).size(), 44u);
}

TEST(MarkTest, RecordsLoadBack) {
  CUAOTextHighlight highlight;
  EXPECT_EQ(Load(highlight, Cat({kBase, kStart, kEnd})), 0u);
  EXPECT_EQ(highlight.rcPos.right, 3);
  EXPECT_EQ(highlight.posStart.bytes[15], 0x0F);
  EXPECT_EQ(highlight.posEnd.bytes[0], 0xF0);

  CUAOBookMark bookmark;
  // The bookmark reads only its start; what follows stays in the archive.
  EXPECT_EQ(Load(bookmark, Cat({kBase, kStart, kEnd})), 16u);
  EXPECT_EQ(bookmark.posStart.bytes[7], 0x07);
  // The end position is not read, so it keeps the zeros of a new bookmark.
  EXPECT_EQ(bookmark.posEnd.bytes[0], 0);

  CUAOMark mark;
  EXPECT_EQ(Load(mark, kBase), 0u);
  EXPECT_EQ(mark.rcPos.top, 2);
}

TEST(MarkTest, CutRecordsRaiseEndOfFile) {
  ExpectEveryCutRaisesEndOfFile([] { return std::make_unique<CUAOMark>(); }, kBase);
  ExpectEveryCutRaisesEndOfFile([] { return std::make_unique<CUAOTextHighlight>(); }, Cat({kBase, kStart, kEnd}));
  ExpectEveryCutRaisesEndOfFile([] { return std::make_unique<CUAOBookMark>(); }, Cat({kBase, kStart}));
}

TEST(MarkTest, AssignmentKeepsTheTargetsPositions) {
  CUAOTextHighlight src = Placed<CUAOTextHighlight>();
  src.crColor = 0x00123456;
  src.iPenWidth = 9;
  CUAOTextHighlight dst;
  // Starting from kind 0 shows that the assignment itself brings the 8.
  dst.iType = 0;
  dst = src;
  EXPECT_EQ(dst.crColor, 0x00123456u);
  EXPECT_EQ(dst.rcPos.left, 1);
  EXPECT_EQ(dst.iPenWidth, 9);
  EXPECT_EQ(dst.iType, 8);
  // Byte 1 is used because the source's start has 1 there; byte 0 is 0 in both objects and would
  // prove nothing.
  EXPECT_EQ(dst.posStart.bytes[1], 0);
  EXPECT_EQ(dst.posEnd.bytes[1], 0);

  CUAOBookMark bookmarkSrc = Placed<CUAOBookMark>();
  CUAOBookMark bookmark;
  bookmark = bookmarkSrc;
  EXPECT_EQ(bookmark.posStart.bytes[1], 0);
  EXPECT_EQ(bookmark.rcPos.bottom, 4);
}

TEST(MarkTest, CopyConstructorsSetKindZero) {
  CUAOMark mark;
  CUAOTextHighlight highlight;
  CUAOBookMark bookmark;
  EXPECT_EQ(CUAOMark(mark).iType, 0);
  EXPECT_EQ(CUAOTextHighlight(highlight).iType, 0);
  EXPECT_EQ(CUAOBookMark(bookmark).iType, 0);
  CUAOMark copy(mark);
  EXPECT_EQ(copy.crColor, 0x0000FFFFu);
  CUAOMark assigned;
  assigned = copy;
  // Assignment takes over the source's kind code, even the 0 of a copy, and does not restore the
  // mark's usual 1.
  EXPECT_EQ(assigned.iType, 0);
}

TEST(MarkTest, CapabilitiesAndKindTests) {
  CUAOMark mark;
  CUAOTextHighlight highlight;
  CUAOBookMark bookmark;
  for (int code = 1000; code <= 1006; ++code) {
    EXPECT_EQ(mark.AskCapability(code), code == 1005 ? 1 : 0) << code;
    EXPECT_EQ(highlight.AskCapability(code), 0) << code;
    EXPECT_EQ(bookmark.AskCapability(code), 0) << code;
  }
  // A copy keeps its class's answers although its kind code is 0.
  EXPECT_EQ(CUAOMark(mark).AskCapability(1005), 1);
  EXPECT_TRUE(mark.IsKindOf(RUNTIME_CLASS(CUAOMark)));
  // The runtime class information does not lead up to CUAO, although the casts in the defaults
  // test show that it is a C++ base. Code that looks for annotations with IsKindOf cannot rely on
  // the base class.
  EXPECT_FALSE(mark.IsKindOf(RUNTIME_CLASS(CUAO)));
  EXPECT_FALSE(highlight.IsKindOf(RUNTIME_CLASS(CUAOMark)));
  EXPECT_EQ(highlight.Find("", 1), 0);
  EXPECT_EQ(bookmark.IsEmpty(), 0);
}

}  // namespace
