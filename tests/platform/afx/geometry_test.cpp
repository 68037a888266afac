/*
 * Pins down rectangle arithmetic, first in the plain functions on RECT and then in CRect, CPoint
 * and CSize. One rule runs through it: a rectangle contains its left and top sides but not its
 * right and bottom ones, so equal or inverted sides make it empty. The functions with two sources
 * run over tables, checking both the returned BOOL and the rectangle written. Some class tests
 * change one rectangle step by step, so a later expected value depends on the steps before it.
 */
#include "platform/afx/geometry.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/win/rect.h"

// Lets failures show rectangles as numbers.
static std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

struct BinaryCase {
  RECT a;
  RECT b;
  RECT result;
  // In these tables this is TRUE exactly when the result is not empty; an empty result is written
  // as four zeros.
  BOOL returned;
};

TEST(RectFunctions, IntersectRectKeepsTheCommonPartOrEmpties) {
  const BinaryCase cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, TRUE},
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, FALSE},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE},  // touching sides share no pixel
      {{0, 0, 10, 10}, {3, 3, 3, 8}, {0, 0, 0, 0}, FALSE},     // empty source
      {{-10, -10, -2, -2}, {-5, -20, 0, -4}, {-5, -10, -2, -4}, TRUE},
  };
  for (const BinaryCase& c : cases) {
    // Starts with values that no case expects, so a function that leaves its output untouched
    // fails.
    RECT out = {7, 7, 7, 7};
    EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.returned) << c.a << " & " << c.b;
    EXPECT_TRUE(Same(out, c.result)) << c.a << " & " << c.b << " gave " << out;
  }
}

TEST(RectFunctions, UnionRectIgnoresEmptyRectangles) {
  // A source without area does not stretch the union: taking in (50, 50, 50, 60) would otherwise
  // give (0, 0, 50, 60).
  const BinaryCase cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 20}, {0, 0, 15, 20}, TRUE},
      {{0, 0, 10, 10}, {50, 50, 50, 60}, {0, 0, 10, 10}, TRUE},
      {{-5, -5, -5, 9}, {1, 2, 3, 4}, {1, 2, 3, 4}, TRUE},
      {{0, 0, 0, 0}, {9, 9, 1, 1}, {0, 0, 0, 0}, FALSE},
  };
  for (const BinaryCase& c : cases) {
    RECT out = {7, 7, 7, 7};
    EXPECT_EQ(UnionRect(&out, &c.a, &c.b), c.returned) << c.a << " | " << c.b;
    EXPECT_TRUE(Same(out, c.result)) << c.a << " | " << c.b << " gave " << out;
  }
}

TEST(RectFunctions, SubtractRectCutsOnlyWholeSides) {
  // What is left must be a single rectangle, so a cut needs the second rectangle to span the first
  // one's full height or width and to reach one of its ends.
  const BinaryCase cases[] = {
      {{10, 10, 100, 100}, {50, 50, 150, 150}, {10, 10, 100, 100}, TRUE},  // a corner: nothing cut
      {{10, 10, 100, 100}, {50, 10, 150, 150}, {10, 10, 50, 100}, TRUE},   // the right side
      {{10, 10, 100, 100}, {0, 0, 40, 200}, {40, 10, 100, 100}, TRUE},     // the left side
      {{10, 10, 100, 100}, {0, 80, 200, 200}, {10, 10, 100, 80}, TRUE},    // the bottom
      {{10, 10, 100, 100}, {0, 0, 200, 30}, {10, 30, 100, 100}, TRUE},     // the top
      {{10, 10, 100, 100}, {40, 0, 60, 200}, {10, 10, 100, 100}, TRUE},    // a middle strip
      {{10, 10, 100, 100}, {0, 0, 200, 200}, {0, 0, 0, 0}, FALSE},         // all of it
      {{10, 10, 100, 100}, {200, 200, 300, 300}, {10, 10, 100, 100}, TRUE},
  };
  for (const BinaryCase& c : cases) {
    RECT out = {7, 7, 7, 7};
    EXPECT_EQ(SubtractRect(&out, &c.a, &c.b), c.returned) << c.a << " - " << c.b;
    EXPECT_TRUE(Same(out, c.result)) << c.a << " - " << c.b << " gave " << out;
  }
}

TEST(RectFunctions, PointsAndEmptinessFollowHalfOpenBounds) {
  const RECT r = {0, 0, 10, 5};
  struct Case {
    POINT pt;
    BOOL inside;
  };
  const Case cases[] = {{{0, 0}, TRUE},  {{9, 4}, TRUE},   {{10, 4}, FALSE},
                        {{9, 5}, FALSE}, {{-1, 0}, FALSE}, {{5, -1}, FALSE}};
  for (const Case& c : cases) EXPECT_EQ(PtInRect(&r, c.pt), c.inside) << c.pt.x << "," << c.pt.y;

  const RECT inverted = {10, 10, 0, 0};
  const RECT flat = {0, 3, 10, 3};
  EXPECT_TRUE(IsRectEmpty(&inverted));
  EXPECT_TRUE(IsRectEmpty(&flat));
  EXPECT_FALSE(IsRectEmpty(&r));
  EXPECT_FALSE(PtInRect(&inverted, {5, 5}));

  // The offset gives (-3, 2, 7, 7); the inflation then moves left and right out by 1 and top and
  // bottom in by 1.
  RECT moved = r;
  OffsetRect(&moved, -3, 2);
  InflateRect(&moved, 1, -1);
  EXPECT_TRUE(Same(moved, {-4, 3, 8, 6}));
  EXPECT_FALSE(IntersectRect(nullptr, &r, &r));
}

// Sides moved beyond the coordinate range stay at its ends.
TEST(RectFunctions, OffsetAndInflateHoldAtTheEndsOfTheRange) {
  constexpr LONG kMin = -2147483647 - 1, kMax = 2147483647;
  RECT edge = {kMax - 5, kMin + 5, kMax, kMin + 10};
  // Top would be kMin + 5 - 8 and right kMax + 3, so both stop at the ends, while left and bottom
  // move by the full amount.
  InflateRect(&edge, 3, 8);
  EXPECT_TRUE(Same(edge, {kMax - 8, kMin, kMax, kMin + 18})) << edge;
  // Left would be kMax - 8 - kMin and stops at kMax; right is kMax + kMin = -1, which fits.
  InflateRect(&edge, kMin, 0);
  EXPECT_TRUE(Same(edge, {kMax, kMin, -1, kMin + 18})) << edge;
  RECT whole = {kMin, kMin, kMax, kMax};
  // Each side is held on its own, so a shift at the edge changes the size: left moves by 7 while
  // right cannot.
  OffsetRect(&whole, 7, -7);
  EXPECT_TRUE(Same(whole, {kMin + 7, kMin, kMax, kMax - 7})) << whole;
}

TEST(CRect, MeasuresAndAliasesItsCorners) {
  CRect r(-3, -4, 5, 6);
  EXPECT_EQ(r.Width(), 8);
  EXPECT_EQ(r.Height(), 10);
  EXPECT_EQ(r.Size(), CSize(8, 10));
  EXPECT_EQ(r.CenterPoint(), CPoint(1, 1));
  EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1));  // halves toward zero

  // TopLeft and BottomRight refer to the rectangle's own members, so the assignment and the Offset
  // change r itself.
  r.TopLeft() = CPoint(1, 2);
  r.BottomRight().Offset(10, 10);
  EXPECT_EQ(r, CRect(1, 2, 15, 16));
  EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));

  // Null means that all four sides are zero, empty only that there is no area.
  EXPECT_TRUE(CRect().IsRectNull());
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  EXPECT_FALSE(CRect(5, 5, 5, 9).IsRectNull());
  EXPECT_TRUE(r.PtInRect(CPoint(1, 2)));
  EXPECT_FALSE(r.PtInRect(CPoint(15, 2)));

  CRect n(10, 20, 0, 5);
  n.NormalizeRect();
  EXPECT_EQ(n, CRect(0, 5, 10, 20));

  RECT* raw = r;
  raw->left = 0;
  EXPECT_EQ(r.left, 0);
}

TEST(CRect, InflatesDeflatesAndOffsets) {
  CRect r(10, 10, 20, 20);
  r.InflateRect(1, 2);
  EXPECT_EQ(r, CRect(9, 8, 21, 22));
  r.DeflateRect(CSize(1, 2));
  EXPECT_EQ(r, CRect(10, 10, 20, 20));
  r.InflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, CRect(9, 8, 23, 24));
  const CRect sides(1, 2, 3, 4);
  r.DeflateRect(&sides);
  EXPECT_EQ(r, CRect(10, 10, 20, 20));
  // With a rectangle these operators inflate and deflate side by side; with a size or a point, as
  // further down, they shift.
  r += &sides;
  EXPECT_EQ(r, CRect(9, 8, 23, 24));
  r -= &sides;
  r.OffsetRect(CPoint(-10, 5));
  EXPECT_EQ(r, CRect(0, 15, 10, 25));
  r += CSize(1, 1);
  r -= CPoint(2, 2);
  EXPECT_EQ(r, CRect(-1, 14, 9, 24));
  EXPECT_EQ(r + CPoint(1, -14), CRect(0, 0, 10, 10));
  EXPECT_EQ(r - CSize(-1, 14), CRect(0, 0, 10, 10));
}

TEST(CRect, CombinesWithOperators) {
  const CRect a(0, 0, 10, 10);
  const CRect b(5, 5, 20, 8);
  EXPECT_EQ(a & b, CRect(5, 5, 10, 8));
  EXPECT_EQ(a | b, CRect(0, 0, 20, 10));
  EXPECT_EQ(a & CRect(30, 30, 40, 40), CRect(0, 0, 0, 0));
  EXPECT_EQ(a | CRect(), a);
  CRect c = a;
  c &= b;
  EXPECT_EQ(c, CRect(5, 5, 10, 8));
  c |= CRect(0, 0, 1, 1);
  EXPECT_EQ(c, CRect(0, 0, 10, 8));
  EXPECT_NE(c, a);
  CRect s;
  // The second rectangle spans all rows of a and covers its columns from 5 on, so the right part
  // is cut off.
  EXPECT_TRUE(s.SubtractRect(a, CRect(5, -5, 50, 50)));
  EXPECT_EQ(s, CRect(0, 0, 5, 10));
}

TEST(CPointAndCSize, DoArithmeticAndUnpackSignedWords) {
  // The low word is x and the high word y, each read as signed: 0xFFFF gives -1 and 0x8000 gives
  // -32768.
  EXPECT_EQ(CPoint(MAKELONG(0xFFFF, 2)), CPoint(-1, 2));
  EXPECT_EQ(CSize(MAKELONG(3, 0x8000)), CSize(3, -32768));
  const CPoint p(5, 7);
  EXPECT_EQ(p - CPoint(1, 2), CSize(4, 5));
  EXPECT_EQ(p + CSize(1, 1), CPoint(6, 8));
  EXPECT_EQ(-p, CPoint(-5, -7));
  EXPECT_EQ(p + CRect(0, 0, 1, 1), CRect(5, 7, 6, 8));
  EXPECT_EQ(CSize(2, 3) + CSize(1, 1), CSize(3, 4));
  EXPECT_EQ(CSize(2, 3) + CPoint(1, 1), CPoint(3, 4));
  CPoint q = p;
  q += CSize(-5, -7);
  EXPECT_EQ(q, CPoint(0, 0));
}

}  // namespace
