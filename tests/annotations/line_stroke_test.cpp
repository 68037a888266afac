// The line and the freehand stroke: records, copies, comparison and the point list.
#include <gtest/gtest.h>

#include <climits>

#include "annotations/line.h"
#include "annotations/stroke.h"
#include "platform/afx/exceptions.h"
#include "tests/annotations/record_bytes.h"

namespace {

using uao::annotations::testing::Bytes;
using uao::annotations::testing::Cat;
using uao::annotations::testing::ExpectEveryCutRaisesEndOfFile;
using uao::annotations::testing::Hex;
using uao::annotations::testing::Load;
using uao::annotations::testing::Store;
using uao::annotations::testing::U32;

// A red annotation from (100, 0) to (0, 50) with pen width 8 and text colour 0.
const Bytes kBase = Hex("ff 00 00 00  64 00 00 00 00 00 00 00 00 00 00 00 32 00 00 00  08 00 00 00  00 00 00 00");

// A new line has kind 4, no arrow heads and a red pen. Its record is the 28 base bytes followed by
// the arrow style as a 32-bit number.
TEST(LineTest, DefaultsAndRecord) {
  CUAOLine line;
  EXPECT_EQ(line.iType, 4);
  EXPECT_EQ(line.iArrowStyle, 0);
  EXPECT_EQ(line.crColor, 0x000000FFu);
  EXPECT_EQ(line.iPenWidth, 2);
  EXPECT_EQ(line.rcPos.top, -100);

  // The line runs right to left, with left 100 and right 0. The record must hold the corners in
  // that order, because sorting them would lose the direction of the line.
  line.rcPos = {100, 0, 0, 50};
  line.iPenWidth = 8;
  line.iArrowStyle = 3;
  EXPECT_EQ(Store(line), Cat({kBase, U32(3)}));

  // Values outside 0 to 3 are kept.
  CUAOLine loaded;
  // Load returns the number of bytes left unread, so 0 means the whole record was used. The style
  // is read as a signed number, which turns ff ff ff ff into -1.
  EXPECT_EQ(Load(loaded, Cat({kBase, U32(0xFFFFFFFF)})), 0u);
  EXPECT_EQ(loaded.iArrowStyle, -1);
  EXPECT_EQ(loaded.rcPos.left, 100);
  EXPECT_EQ(loaded.rcPos.right, 0);
  EXPECT_EQ(loaded.iType, 4);
  ExpectEveryCutRaisesEndOfFile([] { return std::make_unique<CUAOLine>(); }, Cat({kBase, U32(1)}));
}

TEST(LineTest, AssignmentKeepsTheTargetsArrowStyleCopyTakesTheSources) {
  CUAOLine src;
  src.iArrowStyle = 2;
  src.iPenWidth = 9;
  CUAOLine dst;
  dst.iArrowStyle = 1;
  // Kind 0 differs from a line's usual 4, so the 4 expected below can only have been written by
  // the assignment.
  dst.iType = 0;
  dst = src;
  EXPECT_EQ(dst.iArrowStyle, 1);
  EXPECT_EQ(dst.iPenWidth, 9);
  EXPECT_EQ(dst.iType, 4);

  // Copy construction behaves differently from assignment: it takes the arrow style, 2, but leaves
  // the kind code at 0.
  CUAOLine copy(src);
  EXPECT_EQ(copy.iArrowStyle, 2);
  EXPECT_EQ(copy.iType, 0);
  EXPECT_EQ(copy.iPenWidth, 9);
}

TEST(LineTest, Capabilities) {
  CUAOLine line;
  // Going through the whole range also catches a code that wrongly answers 1; only 1002 and 1005
  // may.
  for (int code = 1000; code <= 1006; ++code) {
    EXPECT_EQ(line.AskCapability(code), code == 1002 || code == 1005 ? 1 : 0) << code;
  }
  EXPECT_EQ(line.Find("", 1), 0);
  EXPECT_EQ(line.IsEmpty(), 0);
}

// Sets the rectangle and pen width that kBase encodes; the colours keep their defaults. Points are
// appended, so a second call on the same stroke would lengthen its list.
void Fill(CUAOStroke& s, std::initializer_list<CPoint> points) {
  s.rcPos = {100, 0, 0, 50};
  s.iPenWidth = 8;
  for (CPoint p : points) s.arrPoint.Add(p);
}

TEST(StrokeTest, RecordIsThePointListThenTheBaseRecord) {
  CUAOStroke stroke;
  Fill(stroke, {CPoint(1, 2), CPoint(-3, 4)});
  stroke.iPenStyle = 2;
  // The list starts with a 16-bit count, 02 00, then takes 8 bytes a point, x before y; -3 is
  // stored as fd ff ff ff. The base record comes last.
  const Bytes record = Cat({Hex("02 00  01 00 00 00 02 00 00 00  fd ff ff ff 04 00 00 00"), kBase});
  EXPECT_EQ(Store(stroke), record);

  CUAOStroke loaded;
  EXPECT_EQ(Load(loaded, record), 0u);
  ASSERT_EQ(loaded.arrPoint.GetSize(), 2);
  EXPECT_EQ(loaded.arrPoint[1].x, -3);
  EXPECT_EQ(loaded.arrPoint[1].y, 4);
  EXPECT_EQ(loaded.iPenWidth, 8);
  // The pen style is not part of the record, so the loaded stroke has 0 where the stored one had
  // 2. The comparison does look at it, and the two are equal only once it is set by hand.
  EXPECT_EQ(loaded.iPenStyle, 0);
  EXPECT_EQ(loaded.iType, 5);
  EXPECT_EQ(loaded == stroke, 0);  // pen styles differ
  loaded.iPenStyle = 2;
  EXPECT_EQ(loaded == stroke, 1);
  ExpectEveryCutRaisesEndOfFile([] { return std::make_unique<CUAOStroke>(); }, record);

  CUAOStroke empty;
  EXPECT_EQ(Store(empty).size(), 2u + 28u);
  CUAOStroke reloaded;
  // The target already holds a point, which shows that loading replaces the list instead of adding
  // to it. An empty list also releases the block, so the data pointer is null.
  Fill(reloaded, {CPoint(7, 7)});
  EXPECT_EQ(Load(reloaded, Store(empty)), 0u);
  EXPECT_EQ(reloaded.arrPoint.GetSize(), 0);
  EXPECT_EQ(reloaded.arrPoint.GetData(), nullptr);
}

TEST(StrokeTest, HostileCountsRaiseBeforeAllocating) {
  // A count is a 16-bit word; ff ff there means that a 32-bit count follows, and ff ff ff ff in
  // that means a 64-bit one. The last entry announces 0x1001 points, 4097, but carries bytes for
  // only 4096.
  const Bytes counts[] = {
      // 0x10000 points in the long form, 8 bytes of them present.
      Hex("ff ff 00 00 01 00  01 00 00 00 02 00 00 00"),
      // 2^31 - 1 points.
      Hex("ff ff ff ff ff 7f"),
      // A 64-bit count of 2^40.
      Hex("ff ff ff ff ff ff 00 00 00 00 00 01 00 00"),
      // One point more than the data holds, beyond the unchecked size.
      Cat({Hex("ff ff 01 10 00 00"), Bytes(size_t{8} * 0x1000, 0)}),
  };
  for (const Bytes& bytes : counts) {
    CUAOStroke stroke;
    // Written as try and catch because the cause inside the exception matters too, not only its
    // type.
    try {
      Load(stroke, bytes);
      ADD_FAILURE() << "no exception for " << bytes.size() << " bytes";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // The capacity is checked rather than the size: it would show a block that had been allocated
    // before the count was found to be too large.
    EXPECT_EQ(stroke.arrPoint.GetCapacity(), 0) << bytes.size();
  }
}

TEST(StrokeTest, LargeListLoadsWhenTheDataIsThere) {
  CUAOStroke stroke;
  // 5000 points lie above the 4096 of the previous test, so the count is checked against the data
  // and must pass. It still fits the 16-bit form, hence only 2 bytes in front of the 40000 bytes
  // of points.
  for (int i = 0; i < 5000; ++i) stroke.arrPoint.Add(CPoint(i, -i));
  const Bytes record = Store(stroke);
  EXPECT_EQ(record.size(), 2u + 8u * 5000u + 28u);
  CUAOStroke loaded;
  // The extra byte after the record must stay unread, which gives the result 1.
  EXPECT_EQ(Load(loaded, Cat({record, Hex("aa")})), 1u);
  ASSERT_EQ(loaded.arrPoint.GetSize(), 5000);
  EXPECT_EQ(loaded.arrPoint[4999].y, -4999);
  EXPECT_EQ(loaded == stroke, 1);
}

TEST(StrokeTest, AssignmentReplacesThePointsAndSurvivesSelfAssignment) {
  CUAOStroke five;
  Fill(five, {CPoint(1, 1), CPoint(2, 2), CPoint(3, 3), CPoint(4, 4), CPoint(5, 5)});
  CUAOStroke three;
  // The target starts with fewer points than the source, so assignment has to make the list longer
  // as well as overwrite it.
  Fill(three, {CPoint(9, 9), CPoint(8, 8), CPoint(7, 7)});
  three.iType = 0;
  three = five;
  ASSERT_EQ(three.arrPoint.GetSize(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(three.arrPoint[i].x, i + 1);
  EXPECT_EQ(three.iType, 5);
  EXPECT_EQ(three == five, 1);

  // An assignment that emptied the target before copying would lose all five points here, since
  // source and target are the same object.
  CUAOStroke& alias = five;
  five = alias;
  ASSERT_EQ(five.arrPoint.GetSize(), 5);
  EXPECT_EQ(five.arrPoint[4].y, 5);
}

TEST(StrokeTest, ComparisonNeedsTheSamePointsInOrder) {
  CUAOStroke a;
  Fill(a, {CPoint(1, 2), CPoint(3, 4)});
  // The cases cover a changed order, a changed coordinate, and lists that are a prefix of the
  // other in each direction, so comparing only the shared points would not be enough.
  const struct {
    std::initializer_list<CPoint> points;
    int equal;
  } cases[] = {
      {{CPoint(1, 2), CPoint(3, 4)}, 1},
      {{CPoint(3, 4), CPoint(1, 2)}, 0},
      {{CPoint(1, 2)}, 0},
      {{CPoint(1, 2), CPoint(3, 5)}, 0},
      {{CPoint(1, 2), CPoint(3, 4), CPoint(3, 4)}, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CUAOStroke b;
    Fill(b, cases[i].points);
    EXPECT_EQ(a == b, cases[i].equal) << i;
  }
}

TEST(StrokeTest, AdjustPointMovesEveryPointAndWraps) {
  CUAOStroke s;
  Fill(s, {CPoint(1, 2), CPoint(INT_MAX, INT_MIN)});
  // INT_MAX + 2 wraps to INT_MIN + 1, and INT_MIN - 1 wraps to INT_MAX.
  s.AdjustPoint(CPoint(2, -1));
  EXPECT_EQ(s.arrPoint[0].x, 3);
  EXPECT_EQ(s.arrPoint[0].y, 1);
  EXPECT_EQ(s.arrPoint[1].x, INT_MIN + 1);
  EXPECT_EQ(s.arrPoint[1].y, INT_MAX);
  // The overload with a leading pointer moves the points in the same way with null there; the
  // opposite offset brings them back. The rectangle stays put through both calls.
  s.AdjustPoint(nullptr, CPoint(-2, 1));
  EXPECT_EQ(s.arrPoint[0].x, 1);
  EXPECT_EQ(s.arrPoint[0].y, 2);
  EXPECT_EQ(s.rcPos.left, 100);
  EXPECT_EQ(s.rcPos.bottom, 50);
}

TEST(StrokeTest, NeverEmptyAndCapabilities) {
  CUAOStroke s;
  EXPECT_EQ(s.iType, 5);
  EXPECT_EQ(s.IsEmpty(), 0);
  // Setting the flag makes no difference: a stroke reports that it is not empty even without
  // points.
  s.bEmpty = 1;
  EXPECT_EQ(s.IsEmpty(), 0);
  for (int code = 1000; code <= 1006; ++code) {
    EXPECT_EQ(s.AskCapability(code), code == 1002 || code == 1005 ? 1 : 0) << code;
  }
}

TEST(PointArrayTest, GrowthRule) {
  CPointArray points;
  // Each row: points after the appends, the capacity then.
  const struct {
    // A full block of n points grows by n / 8, but by at least 4: 36 / 8 gives 4 and a capacity of
    // 40, then 40 / 8 gives 5 and 45.
    INT_PTR size;
    INT_PTR capacity;
  } steps[] = {{1, 4}, {4, 4}, {5, 8}, {36, 36}, {37, 40}, {41, 45}, {46, 50}};
  for (const auto& step : steps) {
    while (points.GetSize() < step.size) points.Add(CPoint(static_cast<int>(points.GetSize()), 0));
    EXPECT_EQ(points.GetCapacity(), step.capacity) << step.size;
  }
  EXPECT_EQ(points[45].x, 45);

  // The step is at most 1024 points.
  points.SetSize(16384);
  // A request larger than the next growth step gets exactly the size asked for, and the new points
  // are zero.
  EXPECT_EQ(points.GetCapacity(), 16384);
  EXPECT_EQ(points[16383].x, 0);
  // 16384 / 8 would be 2048, so this append shows the upper bound at work.
  points.Add(CPoint(1, 1));
  EXPECT_EQ(points.GetCapacity(), 16384 + 1024);

  // A fixed growth step.
  points.SetSize(0, 10);
  // Size 0 gives the block back, while the second argument stays in force as the step for later
  // appends.
  EXPECT_EQ(points.GetCapacity(), 0);
  points.Add(CPoint(1, 1));
  EXPECT_EQ(points.GetCapacity(), 10);

  // Shrinking keeps the block; growing again within it zeroes the new points.
  points.SetSize(5);
  // The mark of 7 makes the zero below meaningful: without clearing, the old value would reappear
  // from the kept block.
  points[4] = CPoint(7, 7);
  points.SetSize(2);
  points.SetSize(5);
  EXPECT_EQ(points[4].x, 0);
  EXPECT_EQ(points.GetCapacity(), 10);
}

TEST(PointArrayTest, ImpossibleSizesRaiseMemoryException) {
  CPointArray points;
  // A negative size and one whose byte count cannot be represented both raise, and the array stays
  // empty.
  EXPECT_THROW(points.SetSize(-1), CMemoryException);
  EXPECT_THROW(points.SetSize(INTPTR_MAX), CMemoryException);
  EXPECT_EQ(points.GetSize(), 0);
}

}  // namespace
