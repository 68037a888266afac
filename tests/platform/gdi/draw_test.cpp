#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "tests/platform/gdi/canvas.h"

namespace uao::gdi::test {
namespace {

// Each mode drawn with a black and a white pen over a black and a white pixel; the four
// results are P0D0 P0D1 P1D0 P1D1 with 0 black ('#') and 1 white ('.').
TEST(Rop2, TruthTableOfEveryMode) {
  const std::pair<int, const char*> cases[] = {
      {R2_BLACK, "####"},      {R2_NOTMERGEPEN, ".###"}, {R2_MASKNOTPEN, "#.##"}, {R2_NOTCOPYPEN, "..##"},
      {R2_MASKPENNOT, "##.#"}, {R2_NOT, ".#.#"},         {R2_XORPEN, "#..#"},     {R2_NOTMASKPEN, "...#"},
      {R2_MASKPEN, "###."},    {R2_NOTXORPEN, ".##."},   {R2_NOP, "#.#."},        {R2_MERGENOTPEN, "..#."},
      {R2_COPYPEN, "##.."},    {R2_MERGEPENNOT, ".#.."}, {R2_MERGEPEN, "#..."},   {R2_WHITE, "...."},
  };
  size_t live = LiveObjectCount();
  for (const auto& [mode, expected] : cases) {
    SCOPED_TRACE(mode);
    Canvas c(2, 2);
    SetPixel(c.Hdc(), 0, 0, kBlack);
    SetPixel(c.Hdc(), 0, 1, kBlack);
    SetROP2(c.Hdc(), mode);
    SelectObject(c.Hdc(), GetStockObject(BLACK_PEN));
    MoveToEx(c.Hdc(), 0, 0, nullptr);
    LineTo(c.Hdc(), 2, 0);
    SelectObject(c.Hdc(), GetStockObject(WHITE_PEN));
    MoveToEx(c.Hdc(), 0, 1, nullptr);
    LineTo(c.Hdc(), 2, 1);
    std::string picture = c.Picture();
    EXPECT_EQ(std::string({picture[0], picture[1], picture[3], picture[4]}), expected);
  }
  EXPECT_EQ(LiveObjectCount(), live);
}

TEST(Rop2, NotInvertsThePaletteIndex) {
  RGBQUAD table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  auto s = Surface::Create(2, 1, 8, table, 2);
  s->SetPixel(0, 0, 3);
  HDC hdc = CreateSurfaceDC(s.get());
  SetROP2(hdc, R2_NOT);
  MoveToEx(hdc, 0, 0, nullptr);
  LineTo(hdc, 2, 0);
  EXPECT_EQ(s->GetPixel(0, 0), 252u);
  EXPECT_EQ(s->GetPixel(1, 0), 255u);
  DeleteDC(hdc);
}

// Cosmetic lines from (5, 5) in each octant: one pixel per step of the major axis, the minor
// coordinate rounded, the end point left out.
TEST(Lines, EightOctantsExcludeTheEndPoint) {
  struct Case {
    int dx, dy;
    std::set<std::pair<int, int>> pixels;
  };
  const Case cases[] = {
      {3, 1, {{0, 0}, {1, 0}, {2, 1}}},    {1, 3, {{0, 0}, {0, 1}, {1, 2}}},      {-1, 3, {{0, 0}, {0, 1}, {-1, 2}}},
      {-3, 1, {{0, 0}, {-1, 0}, {-2, 1}}}, {-3, -1, {{0, 0}, {-1, 0}, {-2, -1}}}, {-1, -3, {{0, 0}, {0, -1}, {-1, -2}}},
      {1, -3, {{0, 0}, {0, -1}, {1, -2}}}, {3, -1, {{0, 0}, {1, 0}, {2, -1}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
    Canvas c(11, 11);
    MoveToEx(c.Hdc(), 5, 5, nullptr);
    LineTo(c.Hdc(), 5 + k.dx, 5 + k.dy);
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x)
        if (GetPixel(c.Hdc(), x, y) == kBlack) drawn.insert({x - 5, y - 5});
    EXPECT_EQ(drawn, k.pixels);
    POINT at;
    GetCurrentPositionEx(c.Hdc(), &at);
    EXPECT_EQ(at.x, 5 + k.dx);
  }
}

// A line between the ends of the coordinate range steps only where it can be seen: across the
// 4 x 2 target it is at y = 1, since x = 0 is exactly halfway along it and halves round up.
TEST(Lines, HugeLineIsSteppedOnlyWhereItIsVisible) {
  Canvas c(4, 2);
  MoveToEx(c.Hdc(), -2147483647, 0, nullptr);
  LineTo(c.Hdc(), 2147483647, 1);
  EXPECT_EQ(c.Picture(), "....\n####\n");
}

// A wide line between the ends of the coordinate range: its outline runs beyond what an int
// holds, yet across the target it is the band of rows 0 to 3 around y = 2.
TEST(Lines, HugeWideLineCoversItsBand) {
  Canvas c(4, 5);
  SelectObject(c.Hdc(), CreatePen(PS_SOLID, 4, kBlack));
  MoveToEx(c.Hdc(), -2147483647, 1, nullptr);
  LineTo(c.Hdc(), 2147483647, 2);
  DeleteObject(SelectObject(c.Hdc(), GetStockObject(BLACK_PEN)));
  EXPECT_EQ(c.Picture(), "####\n####\n####\n####\n....\n");
}

TEST(Lines, DottedPenPaintsGapsOnlyWhenOpaque) {
  Canvas c(8, 2);
  HPEN dot = CreatePen(PS_DOT, 0, kBlack);
  HGDIOBJ old = SelectObject(c.Hdc(), dot);
  SetBkColor(c.Hdc(), kRed);
  MoveToEx(c.Hdc(), 0, 0, nullptr);
  LineTo(c.Hdc(), 8, 0);
  SetBkMode(c.Hdc(), TRANSPARENT);
  MoveToEx(c.Hdc(), 0, 1, nullptr);
  LineTo(c.Hdc(), 8, 1);
  EXPECT_EQ(c.Picture(), "###rrr##\n###...##\n");
  SelectObject(c.Hdc(), old);
  DeleteObject(dot);
}

TEST(Lines, WideGeometricPenCaps) {
  const std::pair<DWORD, const char*> cases[] = {
      {PS_ENDCAP_FLAT, "........\n........\n.#####..\n.#####..\n.#####..\n........\n"},
      {PS_ENDCAP_SQUARE, "........\n........\n########\n########\n########\n........\n"},
  };
  for (const auto& [cap, expected] : cases) {
    Canvas c(8, 6);
    LOGBRUSH lb{BS_SOLID, kBlack, 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | cap, 3, &lb, 0, nullptr);
    ASSERT_NE(pen, nullptr);
    HGDIOBJ old = SelectObject(c.Hdc(), pen);
    MoveToEx(c.Hdc(), 1, 3, nullptr);
    LineTo(c.Hdc(), 6, 3);
    EXPECT_EQ(c.Picture(), expected);
    SelectObject(c.Hdc(), old);
    DeleteObject(pen);
  }
}

TEST(Rectangles, OutlineInsideTheBoxAndFillWithoutPen) {
  Canvas c(6, 5);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(c.Hdc(), red);
  Rectangle(c.Hdc(), 1, 1, 5, 4);
  EXPECT_EQ(c.Picture(), "......\n.####.\n.#rr#.\n.####.\n......\n");
  SelectObject(c.Hdc(), GetStockObject(NULL_PEN));
  Rectangle(c.Hdc(), 0, 0, 6, 1);
  EXPECT_EQ(c.Picture(), "rrrrrr\n.####.\n.#rr#.\n.####.\n......\n");
  // R2_NOT with a null brush inverts each outline pixel exactly once.
  SelectObject(c.Hdc(), GetStockObject(BLACK_PEN));
  SelectObject(c.Hdc(), GetStockObject(NULL_BRUSH));
  SetROP2(c.Hdc(), R2_NOT);
  Rectangle(c.Hdc(), 1, 1, 5, 4);
  EXPECT_EQ(c.Picture(), "rrrrrr\n......\n..rr..\n......\n......\n");
  SelectObject(c.Hdc(), old);
  DeleteObject(red);
}

TEST(Polygons, SquareFillExcludesRightAndBottomPenIncludesThem) {
  Canvas c(6, 6);
  const POINT square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old_brush = SelectObject(c.Hdc(), red);
  HGDIOBJ old_pen = SelectObject(c.Hdc(), GetStockObject(NULL_PEN));
  Polygon(c.Hdc(), square, 4);
  EXPECT_EQ(c.Picture(), "rrrr..\nrrrr..\nrrrr..\nrrrr..\n......\n......\n");
  SelectObject(c.Hdc(), GetStockObject(BLACK_PEN));
  Polygon(c.Hdc(), square, 4);
  EXPECT_EQ(c.Picture(), "#####.\n#rrr#.\n#rrr#.\n#rrr#.\n#####.\n......\n");
  SelectObject(c.Hdc(), old_pen);
  SelectObject(c.Hdc(), old_brush);
  DeleteObject(red);
}

TEST(Polygons, StarCentreOnlyUnderWinding) {
  const POINT star[] = {{5, 0}, {8, 9}, {0, 3}, {10, 3}, {2, 9}};
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas c(11, 10);
    SelectObject(c.Hdc(), GetStockObject(NULL_PEN));
    SelectObject(c.Hdc(), GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(c.Hdc(), mode);
    Polygon(c.Hdc(), star, 5);
    EXPECT_EQ(GetPixel(c.Hdc(), 4, 2), kBlack);                             // the top tip
    EXPECT_EQ(GetPixel(c.Hdc(), 0, 8), kWhite);                             // outside
    EXPECT_EQ(GetPixel(c.Hdc(), 5, 4), mode == WINDING ? kBlack : kWhite);  // wound twice
  }
}

// A polygon with vertices at the ends of the coordinate range, the most negative among them,
// covers the target and is filled without overflow.
TEST(Polygons, AcrossTheWholeCoordinateRange) {
  const POINT all[] = {{-2147483647 - 1, -2147483647 - 1},
                       {2147483647, -2147483647 - 1},
                       {2147483647, 2147483647},
                       {-2147483647 - 1, 2147483647}};
  Canvas c(3, 2);
  SelectObject(c.Hdc(), GetStockObject(NULL_PEN));
  SelectObject(c.Hdc(), GetStockObject(BLACK_BRUSH));
  Polygon(c.Hdc(), all, 4);
  EXPECT_EQ(c.Picture(), "###\n###\n");
  SelectObject(c.Hdc(), GetStockObject(WHITE_BRUSH));
  SelectObject(c.Hdc(), GetStockObject(BLACK_PEN));
}

// Rectangles over the whole coordinate range are cut to the target before their rows are
// visited, and their borders are worked out without overflow: only the inside shows.
TEST(Rectangles, AcrossTheWholeCoordinateRange) {
  Canvas c(3, 2);
  SelectObject(c.Hdc(), GetStockObject(BLACK_BRUSH));
  Rectangle(c.Hdc(), -2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647);
  EXPECT_EQ(c.Picture(), "###\n###\n");
  RECT all{-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647};
  FillRect(c.Hdc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FrameRect(c.Hdc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Picture(), "...\n...\n");
  SelectObject(c.Hdc(), GetStockObject(WHITE_BRUSH));
}

TEST(Rectangles, FillFrameInvert) {
  Canvas c(5, 4);
  RECT inner{1, 1, 4, 3}, all{0, 0, 5, 4};
  FillRect(c.Hdc(), &inner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Picture(), ".....\n.###.\n.###.\n.....\n");
  HBRUSH red = CreateSolidBrush(kRed);
  FrameRect(c.Hdc(), &all, red);
  EXPECT_EQ(c.Picture(), "rrrrr\nr###r\nr###r\nrrrrr\n");
  InvertRect(c.Hdc(), &inner);
  EXPECT_EQ(c.Picture(), "rrrrr\nr...r\nr...r\nrrrrr\n");
  DeleteObject(red);
}

TEST(Rectangles, HatchedBrushLeavesGapsWhenTransparent) {
  Canvas c(4, 2);
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kBlack);
  HGDIOBJ old = SelectObject(c.Hdc(), hatch);
  SelectObject(c.Hdc(), GetStockObject(NULL_PEN));
  SetBkColor(c.Hdc(), kRed);
  Rectangle(c.Hdc(), 0, 0, 2, 2);
  SetBkMode(c.Hdc(), TRANSPARENT);
  Rectangle(c.Hdc(), 2, 0, 4, 2);
  EXPECT_EQ(c.Picture(), "####\nrr..\n");
  SelectObject(c.Hdc(), old);
  DeleteObject(hatch);
}

}  // namespace
}  // namespace uao::gdi::test
