// Larger scenes compared with committed pictures: pens, shapes and brushes, blits between
// depths, mapping and clipping on an indexed page, and one drawing on every depth.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "tests/platform/gdi/golden.h"

namespace uao::gdi::test {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A page of one depth with a DC drawing on it, white at first.
class Page {
 public:
  Page(int width, int height, int bpp, const std::vector<RGBQUAD>& colors = {})
      : surface_(Surface::Create(width, -height, bpp, colors.data(), static_cast<int>(colors.size()))),
        hdc_(CreateSurfaceDC(surface_.get())) {
    PatBlt(hdc_, 0, 0, width, height, WHITENESS);
  }
  ~Page() { DeleteDC(hdc_); }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  HDC Hdc() const { return hdc_; }
  const Surface& Pixels() const { return *surface_; }

 private:
  std::unique_ptr<Surface> surface_;
  HDC hdc_;
};

// Selects an object for the lifetime of the guard and deletes it afterwards.
class Use {
 public:
  Use(HDC hdc, HGDIOBJ object) : hdc_(hdc), object_(object), old_(SelectObject(hdc, object)) {}
  ~Use() {
    SelectObject(hdc_, old_);
    DeleteObject(object_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  HDC hdc_;
  HGDIOBJ object_;
  HGDIOBJ old_;
};

HPEN GeometricPen(DWORD style, DWORD width, COLORREF color) {
  LOGBRUSH brush{BS_SOLID, color, 0};
  return ExtCreatePen(PS_GEOMETRIC | style, width, &brush, 0, nullptr);
}

void Line(HDC hdc, int x0, int y0, int x1, int y1) {
  MoveToEx(hdc, x0, y0, nullptr);
  LineTo(hdc, x1, y1);
}

// The 256 colours of the indexed page: a 6 x 6 x 6 cube and greys, with the cube's white moved
// last so that all bits set are white, as on the platform's own tables.
std::vector<RGBQUAD> CubePalette() {
  std::vector<RGBQUAD> table;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        table.push_back(RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(r * 51), 0});
  for (int i = 0; table.size() < 256; ++i) {
    BYTE v = static_cast<BYTE>(8 + i * 6);
    table.push_back(RGBQUAD{v, v, v, 0});
  }
  std::swap(table[215], table[255]);
  return table;
}

void DrawPens(HDC hdc) {
  // A fan of cosmetic lines in every direction: end points left out, colours alternating.
  const COLORREF fan[3] = {RGB(200, 0, 0), RGB(0, 120, 0), RGB(0, 0, 200)};
  for (int i = 0; i < 24; ++i) {
    double a = i * M_PI / 12;
    Use pen(hdc, CreatePen(PS_SOLID, 1, fan[i % 3]));
    Line(hdc, 50, 50, 50 + static_cast<int>(std::lround(45 * std::cos(a))),
         50 + static_cast<int>(std::lround(45 * std::sin(a))));
  }
  // Cosmetic styles, gaps in the background colour only when opaque.
  SetBkColor(hdc, RGB(255, 230, 0));
  const int styles[4] = {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
  for (int i = 0; i < 4; ++i) {
    SetBkMode(hdc, i % 2 == 0 ? OPAQUE : TRANSPARENT);
    Use pen(hdc, CreatePen(styles[i], 1, kBlack));
    Line(hdc, 110, 6 + 6 * i, 235, 6 + 6 * i);
    Line(hdc, 5 + 8 * i, 100, 45 + 8 * i, 155);
  }
  SetBkMode(hdc, OPAQUE);
  // Wide geometric pens: each end cap with a join.
  const POINT zigzag[5] = {{115, 0}, {140, 25}, {165, 0}, {190, 25}, {228, 8}};
  const DWORD kinds[3] = {PS_ENDCAP_SQUARE | PS_JOIN_MITER, PS_ENDCAP_FLAT | PS_JOIN_BEVEL,
                          PS_ENDCAP_ROUND | PS_JOIN_ROUND};
  const COLORREF colors[3] = {RGB(0, 0, 160), RGB(160, 0, 160), RGB(0, 140, 140)};
  for (int i = 0; i < 3; ++i) {
    Use pen(hdc, GeometricPen(PS_SOLID | kinds[i], 9, colors[i]));
    POINT shifted[5];
    for (int k = 0; k < 5; ++k) shifted[k] = POINT{zigzag[k].x, zigzag[k].y + 42 + 38 * i};
    Polyline(hdc, shifted, 5);
  }
  // A geometric dash, and a wide pen that crosses itself under XOR: each pixel is painted once.
  {
    Use pen(hdc, GeometricPen(PS_DASH | PS_ENDCAP_FLAT, 3, RGB(220, 90, 0)));
    Line(hdc, 60, 110, 105, 110);
  }
  SetROP2(hdc, R2_XORPEN);
  Use pen(hdc, CreatePen(PS_SOLID, 6, RGB(255, 255, 0)));
  const POINT loop[5] = {{60, 125}, {100, 150}, {100, 125}, {60, 150}, {60, 125}};
  Polyline(hdc, loop, 5);
  SetROP2(hdc, R2_COPYPEN);
}

TEST(Golden, PensOn24Bits) {
  size_t live = LiveObjectCount();
  {
    Page page(240, 160, 24);
    DrawPens(page.Hdc());
    EXPECT_TRUE(MatchesGolden(page.Pixels(), "pens_24"));
  }
  EXPECT_EQ(LiveObjectCount(), live);
}

void DrawShapes(HDC hdc) {
  // Four colour bars crossed by sixteen bands, one brush fill in each ROP2 mode.
  const COLORREF bars[4] = {kBlack, RGB(255, 0, 0), RGB(0, 0, 255), kWhite};
  for (int i = 0; i < 4; ++i) {
    RECT bar{120 + 30 * i, 0, 150 + 30 * i, 160};
    HBRUSH b = CreateSolidBrush(bars[i]);
    FillRect(hdc, &bar, b);
    DeleteObject(b);
  }
  {
    Use pen(hdc, GetStockObject(NULL_PEN));
    Use brush(hdc, CreateSolidBrush(RGB(0, 200, 100)));
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
      SetROP2(hdc, mode);
      int top = 2 + (mode - 1) * 10;
      Rectangle(hdc, 125, top, 236, top + 8);
    }
    SetROP2(hdc, R2_COPYPEN);
  }
  // The six hatches, opaque over grey and transparent over blue, in inside-frame outlines.
  RECT lower{0, 30, 118, 52};
  HBRUSH blue = CreateSolidBrush(RGB(150, 180, 255));
  FillRect(hdc, &lower, blue);
  DeleteObject(blue);
  SetBkColor(hdc, RGB(210, 210, 210));
  {
    Use pen(hdc, CreatePen(PS_INSIDEFRAME, 3, RGB(90, 40, 0)));
    for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
      Use brush(hdc, CreateHatchBrush(hatch, RGB(200, 0, 0)));
      SetBkMode(hdc, OPAQUE);
      Rectangle(hdc, 2 + 19 * hatch, 4, 19 + 19 * hatch, 26);
      SetBkMode(hdc, TRANSPARENT);
      Rectangle(hdc, 2 + 19 * hatch, 30, 19 + 19 * hatch, 52);
    }
  }
  SetBkMode(hdc, OPAQUE);
  // A five-pointed star under both fill rules.
  const POINT star[5] = {{30, 58}, {48, 110}, {4, 78}, {56, 78}, {12, 110}};
  {
    Use brush(hdc, CreateSolidBrush(RGB(255, 160, 0)));
    SetPolyFillMode(hdc, ALTERNATE);
    Polygon(hdc, star, 5);
    POINT moved[5];
    for (int k = 0; k < 5; ++k) moved[k] = POINT{star[k].x + 58, star[k].y};
    SetPolyFillMode(hdc, WINDING);
    Polygon(hdc, moved, 5);
  }
  // Frame, invert and fill, then the highlighter's PATAND and a hatched PATINVERT.
  HBRUSH frame = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
  RECT framed{4, 116, 56, 134};
  FrameRect(hdc, &framed, frame);
  DeleteObject(frame);
  RECT inverted{40, 70, 76, 100};
  InvertRect(hdc, &inverted);
  {
    Use brush(hdc, CreateSolidBrush(RGB(255, 255, 0)));
    PatBlt(hdc, 2, 90, 114, 24, 0x00A000C9);
  }
  {
    Use brush(hdc, CreateHatchBrush(HS_BDIAGONAL, RGB(0, 0, 255)));
    PatBlt(hdc, 60, 118, 56, 38, PATINVERT);
  }
  PatBlt(hdc, 4, 140, 50, 16, DSTINVERT);
}

TEST(Golden, ShapesAndBrushesOn24Bits) {
  size_t live = LiveObjectCount();
  {
    Page page(240, 160, 24);
    DrawShapes(page.Hdc());
    EXPECT_TRUE(MatchesGolden(page.Pixels(), "shapes_24"));
  }
  EXPECT_EQ(LiveObjectCount(), live);
}

// A monochrome memory DC as the masks are drawn: a flat-capped line with an arrow head and a
// thin stroke, black on white.
struct MonoMask {
  MonoMask(int width, int height)
      : hdc(CreateCompatibleDC(nullptr)),
        bitmap(CreateBitmap(width, height, 1, 1, nullptr)),
        old(SelectObject(hdc, bitmap)) {
    PatBlt(hdc, 0, 0, width, height, WHITENESS);
  }
  ~MonoMask() {
    SelectObject(hdc, old);
    DeleteObject(bitmap);
    DeleteDC(hdc);
  }
  MonoMask(const MonoMask&) = delete;
  MonoMask& operator=(const MonoMask&) = delete;
  HDC hdc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

void DrawBlits(HDC hdc) {
  MonoMask mask(60, 40);
  {
    Use brush(mask.hdc, CreateSolidBrush(kBlack));
    Use pen(mask.hdc, GeometricPen(PS_SOLID | PS_ENDCAP_FLAT, 5, kBlack));
    Line(mask.hdc, 4, 34, 44, 10);
    const POINT head[3] = {{56, 3}, {41, 5}, {48, 17}};
    Polygon(mask.hdc, head, 3);
  }
  {
    Use pen(mask.hdc, CreatePen(PS_SOLID, 1, kBlack));
    const POINT stroke[6] = {{3, 4}, {10, 12}, {18, 6}, {26, 20}, {30, 15}, {34, 38}};
    Polyline(mask.hdc, stroke, 6);
  }
  // Monochrome to colour: black bits take the text colour, white bits the background colour.
  SetTextColor(hdc, RGB(200, 0, 0));
  SetBkColor(hdc, RGB(255, 255, 200));
  BitBlt(hdc, 4, 4, 60, 40, mask.hdc, 0, 0, SRCCOPY);
  // Burned through SRCAND at twice the size over stripes.
  for (int i = 0; i < 8; ++i) {
    RECT stripe{70 + 15 * i, 4, 85 + 15 * i, 84};
    HBRUSH b = CreateSolidBrush(RGB(30 * i, 255 - 30 * i, 128));
    FillRect(hdc, &stripe, b);
    DeleteObject(b);
  }
  SetTextColor(hdc, kBlack);
  SetBkColor(hdc, kWhite);
  StretchBlt(hdc, 70, 4, 120, 80, mask.hdc, 0, 0, 60, 40, SRCAND);
  // Colour to monochrome: pixels of the source's background colour become white, all others black.
  Page checker(32, 32, 32);
  const COLORREF quarters[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), kWhite};
  for (int i = 0; i < 16; ++i) {
    RECT cell{8 * (i % 4), 8 * (i / 4), 8 * (i % 4) + 8, 8 * (i / 4) + 8};
    HBRUSH b = CreateSolidBrush(quarters[(i + i / 4) % 4]);
    FillRect(checker.Hdc(), &cell, b);
    DeleteObject(b);
  }
  BitBlt(hdc, 4, 50, 32, 32, checker.Hdc(), 0, 0, SRCCOPY);
  MonoMask folded(32, 32);
  SetBkColor(checker.Hdc(), RGB(0, 255, 0));
  BitBlt(folded.hdc, 0, 0, 32, 32, checker.Hdc(), 0, 0, SRCCOPY);
  BitBlt(hdc, 40, 50, 32, 32, folded.hdc, 0, 0, SRCCOPY);
  // Halving a one-pixel grid: BLACKONWHITE keeps the black lines, COLORONCOLOR drops half.
  Page grid(40, 40, 32);
  for (int k = 1; k < 40; k += 3) {
    Line(grid.Hdc(), k, 0, k, 40);
    Line(grid.Hdc(), 0, k, 40, k);
  }
  SetStretchBltMode(hdc, BLACKONWHITE);
  StretchBlt(hdc, 4, 90, 20, 20, grid.Hdc(), 0, 0, 40, 40, SRCCOPY);
  SetStretchBltMode(hdc, COLORONCOLOR);
  StretchBlt(hdc, 28, 90, 20, 20, grid.Hdc(), 0, 0, 40, 40, SRCCOPY);
  // Doubled and mirrored in both directions.
  StretchBlt(hdc, 52 + 64, 90 + 64, -64, -64, checker.Hdc(), 0, 0, 32, 32, SRCCOPY);
  SetStretchBltMode(hdc, BLACKONWHITE);
  // Source combinations: OR over the doubled checker, XOR over white, the pattern AND of MERGECOPY.
  StretchBlt(hdc, 60, 98, 48, 48, mask.hdc, 0, 0, 60, 40, SRCPAINT);
  StretchBlt(hdc, 168, 90, 40, 40, mask.hdc, 0, 0, 60, 40, SRCINVERT);
  Use brush(hdc, CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255)));
  BitBlt(hdc, 196, 4, 40, 60, checker.Hdc(), 0, 0, MERGECOPY);
}

TEST(Golden, BlitsBetweenDepthsOn32Bits) {
  size_t live = LiveObjectCount();
  {
    Page page(240, 160, 32);
    DrawBlits(page.Hdc());
    EXPECT_TRUE(MatchesGolden(page.Pixels(), "blits_32"));
  }
  EXPECT_EQ(LiveObjectCount(), live);
}

void DrawMappedAndClipped(HDC hdc) {
  // A zoomed view: 100 logical units are 150 x 120 pixels, the origin moved by (5, 5).
  SetMapMode(hdc, MM_ANISOTROPIC);
  SetWindowExtEx(hdc, 100, 100, nullptr);
  SetViewportExtEx(hdc, 150, 120, nullptr);
  SetViewportOrgEx(hdc, 5, 5, nullptr);
  int saved = SaveDC(hdc);
  IntersectClipRect(hdc, 4, 4, 96, 60);
  ExcludeClipRect(hdc, 30, 20, 70, 40);
  {
    Use brush(hdc, CreateHatchBrush(HS_CROSS, RGB(0, 102, 204)));
    RECT all{0, 0, 100, 100};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetCurrentObject(hdc, OBJ_BRUSH)));
  }
  RestoreDC(hdc, saved);
  {
    Use pen(hdc, CreatePen(PS_SOLID, 4, RGB(204, 0, 0)));
    Use brush(hdc, CreateSolidBrush(RGB(255, 204, 0)));
    Rectangle(hdc, 10, 66, 40, 96);
    const POINT triangle[3] = {{50, 96}, {70, 64}, {94, 96}};
    Polygon(hdc, triangle, 3);
  }
  Line(hdc, 0, 62, 100, 62);
  // R2_NOT inverts palette indices, whatever colours they name.
  SetROP2(hdc, R2_NOT);
  {
    Use pen(hdc, GetStockObject(NULL_PEN));
    Rectangle(hdc, 20, 10, 80, 50);
  }
}

TEST(Golden, MappingAndClippingOn8Bits) {
  size_t live = LiveObjectCount();
  {
    Page page(160, 130, 8, CubePalette());
    DrawMappedAndClipped(page.Hdc());
    EXPECT_TRUE(MatchesGolden(page.Pixels(), "mapped_8"));
  }
  EXPECT_EQ(LiveObjectCount(), live);
}

// One drawing at each depth, side by side: indexed depths take the nearest colour of their tables.
TEST(Golden, SameDrawingOnEveryDepth) {
  const std::vector<RGBQUAD> mono{{0, 0, 0, 0}, {255, 255, 255, 0}};
  std::vector<RGBQUAD> sixteen(16);
  for (int i = 0; i < 16; ++i)
    sixteen[i] = RGBQUAD{static_cast<BYTE>(i & 1 ? 255 : 0), static_cast<BYTE>(i & 2 ? 255 : 0),
                         static_cast<BYTE>(i & 4 ? 255 : 0), 0};
  const int depths[5] = {1, 4, 8, 24, 32};
  const std::vector<RGBQUAD> tables[5] = {mono, sixteen, CubePalette(), {}, {}};
  constexpr int kSide = 48;
  auto sheet = Surface::Create(5 * kSide, -kSide, 24);
  size_t live = LiveObjectCount();
  for (int i = 0; i < 5; ++i) {
    Page page(kSide, kSide, depths[i], tables[i]);
    HDC hdc = page.Hdc();
    {
      Use pen(hdc, CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
      Use brush(hdc, CreateHatchBrush(HS_FDIAGONAL, RGB(0, 0, 255)));
      Rectangle(hdc, 3, 3, 30, 30);
    }
    {
      Use brush(hdc, CreateSolidBrush(RGB(0, 160, 0)));
      const POINT p[4] = {{24, 12}, {45, 20}, {36, 45}, {14, 38}};
      Polygon(hdc, p, 4);
    }
    SetROP2(hdc, R2_XORPEN);
    {
      Use pen(hdc, CreatePen(PS_SOLID, 3, RGB(255, 255, 255)));
      Line(hdc, 2, 44, 46, 6);
    }
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        sheet->SetPixel(i * kSide + x, y, ColorToRgb(page.Pixels().PixelToColor(page.Pixels().GetPixel(x, y))));
  }
  EXPECT_EQ(LiveObjectCount(), live);
  EXPECT_TRUE(MatchesGolden(*sheet, "depths"));
}

}  // namespace
}  // namespace uao::gdi::test
