/*
 * Checks the state a device context carries and the lifetime of the objects selected into it:
 * coordinate mapping, saved states, pens, bitmaps, palettes, device capabilities and regions.
 * Where a test needs a drawing target it makes a Canvas, which deletes its DC when the test's
 * scope ends, and reads results back through GetPixel or Picture. The screen resolution and the
 * palette-device switch outlive a single test, so a test that changes them sets the value it needs
 * or puts the usual one back.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "tests/platform/gdi/canvas.h"

namespace uao::gdi::test {
namespace {

// LPtoDP rewrites the points it is given, so the conversion runs on a local copy under the DC's
// current mapping.
POINT ToDevice(HDC hdc, int x, int y) {
  POINT p{x, y};
  LPtoDP(hdc, &p, 1);
  return p;
}

TEST(Mapping, ScaledValuesRoundHalfAwayFromZero) {
  Canvas c(1, 1);
  SetMapMode(c.Hdc(), MM_ANISOTROPIC);
  SetWindowExtEx(c.Hdc(), 2, 3, nullptr);
  SetViewportExtEx(c.Hdc(), 1, 2, nullptr);
  // x: 1/2 = 0.5 -> 1, -1/2 -> -1, 3/2 -> 2; y: 2/3 -> 1, -2/3 -> -1, 4/3 -> 1.
  const int cases[][4] = {{1, 1, 1, 1}, {-1, -1, -1, -1}, {3, 2, 2, 1}};
  for (const auto& k : cases) {
    POINT p = ToDevice(c.Hdc(), k[0], k[1]);
    EXPECT_EQ(p.x, k[2]);
    EXPECT_EQ(p.y, k[3]);
  }
  // The window origin is subtracted before scaling and the viewport origin added after it: x is
  // (14 - 10) * 1/2 + 5 = 7, y is 3 * 2/3 + 7 = 9.
  SetWindowOrgEx(c.Hdc(), 10, 0, nullptr);
  SetViewportOrgEx(c.Hdc(), 5, 7, nullptr);
  POINT p = ToDevice(c.Hdc(), 14, 3);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 9);
}

// Results beyond the 32-bit range stay at its ends instead of wrapping round, also where the
// product of a coordinate and an extent needs more than 64 bits.
TEST(Mapping, ResultsBeyondTheRangeAreHeldAtItsEnds) {
  Canvas c(1, 1);
  SetMapMode(c.Hdc(), MM_ANISOTROPIC);
  SetWindowExtEx(c.Hdc(), 1, 1, nullptr);
  SetViewportExtEx(c.Hdc(), 1000, 1000, nullptr);
  // 3000000 * 1000 is 3000000000, past the largest int, 2147483647.
  POINT p = ToDevice(c.Hdc(), 3000000, -3000000);
  EXPECT_EQ(p.x, 2147483647);
  EXPECT_EQ(p.y, -2147483647 - 1);
  SetViewportExtEx(c.Hdc(), 2147483647, 1, nullptr);
  // With the origin at the lowest int, subtracting it from the highest coordinate already gives
  // 2^32 - 1, which no int holds, even before the extent multiplies it.
  SetWindowOrgEx(c.Hdc(), -2147483647 - 1, 0, nullptr);
  p = ToDevice(c.Hdc(), 2147483647, 0);  // (2^32 - 1) (2^31 - 1)
  EXPECT_EQ(p.x, 2147483647);
}

TEST(Mapping, FixedModesHaveYUpAndRoundTrip) {
  SetScreenDpi(96);
  Canvas c(1, 1);
  const std::pair<int, int> modes[] = {
      {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000}, {MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_TWIPS, 1440}};
  for (const auto& [mode, per_inch] : modes) {
    SCOPED_TRACE(mode);
    SetMapMode(c.Hdc(), mode);
    // per_inch logical units make one inch in each mode, so the result is the screen's 96 pixels,
    // with y negated because these modes count upwards.
    POINT inch = ToDevice(c.Hdc(), per_inch, per_inch);
    EXPECT_EQ(inch.x, 96);
    EXPECT_EQ(inch.y, -96);
    // Logical units are finer than pixels, so device -> logical -> device is exact.
    for (int v : {-7, 0, 1, 13, 250}) {
      // MM_LOENGLISH is the tightest case: device 13 is 13.54 units, rounded to 14, and 14 units
      // are 13.44 pixels, rounded back to 13.
      POINT q{v, -v};
      DPtoLP(c.Hdc(), &q, 1);
      LPtoDP(c.Hdc(), &q, 1);
      EXPECT_EQ(q.x, v);
      EXPECT_EQ(q.y, -v);
    }
  }
}

TEST(Mapping, IsotropicKeepsBothScalesEqual) {
  Canvas c(1, 1);
  SetMapMode(c.Hdc(), MM_ISOTROPIC);
  SetWindowExtEx(c.Hdc(), 100, 100, nullptr);
  // The x scale would be 2 and the y scale 1/2. The larger one is cut to match the smaller, so 200
  // becomes 50, while y keeps its negative sign.
  SetViewportExtEx(c.Hdc(), 200, -50, nullptr);
  SIZE ext;
  GetViewportExtEx(c.Hdc(), &ext);
  EXPECT_EQ(ext.cx, 50);
  EXPECT_EQ(ext.cy, -50);
  // Extents of MM_TEXT do not change.
  SetMapMode(c.Hdc(), MM_TEXT);
  SetViewportExtEx(c.Hdc(), 5, 5, nullptr);
  EXPECT_EQ(ToDevice(c.Hdc(), 3, 3).x, 3);
}

TEST(SavedStates, RestoreByRelativeAndAbsoluteLevel) {
  Canvas c(1, 1);
  EXPECT_EQ(SaveDC(c.Hdc()), 1);
  SetTextColor(c.Hdc(), kRed);
  SetMapMode(c.Hdc(), MM_LOENGLISH);
  EXPECT_EQ(SaveDC(c.Hdc()), 2);
  SetTextColor(c.Hdc(), kBlue);
  EXPECT_EQ(SaveDC(c.Hdc()), 3);
  EXPECT_TRUE(RestoreDC(c.Hdc(), -1));
  EXPECT_EQ(GetTextColor(c.Hdc()), kBlue);
  // An absolute level also drops the states saved above it: level 2 goes along with level 1, so
  // the stack is empty and the next relative restore fails.
  EXPECT_TRUE(RestoreDC(c.Hdc(), 1));
  EXPECT_EQ(GetTextColor(c.Hdc()), kBlack);
  EXPECT_EQ(GetMapMode(c.Hdc()), MM_TEXT);
  EXPECT_FALSE(RestoreDC(c.Hdc(), -1));
  EXPECT_FALSE(RestoreDC(c.Hdc(), 0));
}

TEST(Objects, DeletingASelectedObjectWaitsForItsLastSelection) {
  size_t live = LiveObjectCount();
  Canvas c(3, 1);
  HPEN red = CreatePen(PS_SOLID, 0, kRed);
  HGDIOBJ old = SelectObject(c.Hdc(), red);
  SaveDC(c.Hdc());
  SelectObject(c.Hdc(), GetStockObject(BLACK_PEN));
  // Deletion reports success although the pen lives on. Only the saved state refers to it here, as
  // the black pen is the current one.
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_EQ(GetObjectType(red), static_cast<DWORD>(OBJ_PEN));  // the saved state still holds it
  RestoreDC(c.Hdc(), -1);
  MoveToEx(c.Hdc(), 0, 0, nullptr);
  LineTo(c.Hdc(), 2, 0);
  EXPECT_EQ(c.Picture(), "rr.\n");
  // This ends the pen's last selection, so the pending deletion happens now. The returned handle
  // is compared only as a value.
  EXPECT_EQ(SelectObject(c.Hdc(), old), red);
  EXPECT_EQ(GetObjectType(red), 0u);
  EXPECT_EQ(LiveObjectCount(), live + 1);  // the canvas DC
}

TEST(Objects, StockObjectsSurviveDeletion) {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_EQ(GetObjectType(white), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
  EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(Objects, GetObjectDescribesPensBrushesAndBitmaps) {
  HPEN pen = CreatePen(PS_DASH, 3, kBlue);
  LOGPEN lp{};
  EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), 16);
  EXPECT_EQ(lp.lopnStyle, PS_DASH);
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, kBlue);
  HBRUSH brush = CreateSolidBrush(kRed);
  LOGBRUSH lb{};
  EXPECT_EQ(GetObjectA(brush, sizeof lb, &lb), 16);
  EXPECT_EQ(lb.lbStyle, BS_SOLID);
  EXPECT_EQ(lb.lbColor, kRed);
  // A buffer too small for the whole structure yields 0, not a partial copy.
  EXPECT_EQ(GetObjectA(brush, 4, &lb), 0);
  HBITMAP bitmap = CreateBitmap(17, 3, 1, 1, nullptr);
  BITMAP bm{};
  EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), 32);
  EXPECT_EQ(bm.bmWidth, 17);
  EXPECT_EQ(bm.bmWidthBytes, 4);  // rows of device bitmaps are padded to 2 bytes
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(bitmap)})
    EXPECT_TRUE(DeleteObject(o));
}

TEST(Objects, BitmapIsInOneDCAtATime) {
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 1, nullptr);
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(a, bitmap);
  EXPECT_NE(old, nullptr);
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  // Selecting the default bitmap back into a frees the other one for b.
  SelectObject(a, old);
  EXPECT_NE(SelectObject(b, bitmap), nullptr);
  DeleteDC(b);  // letting go of the bitmap with its DC
  EXPECT_NE(SelectObject(a, bitmap), nullptr);
  DeleteDC(a);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(GetObjectType(bitmap), 0u);
}

TEST(Palettes, NearestIndexAndEntries) {
  // LOGPALETTE declares a single entry, so the other two sit directly behind it and the count of 3
  // spans both members.
  struct {
    LOGPALETTE lp;
    PALETTEENTRY more[2];
  } pal{{0x300, 3, {{255, 0, 0, 0}}}, {{0, 0, 255, 0}, {255, 0, 0, 0}}};
  HPALETTE palette = CreatePalette(&pal.lp);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(200, 0, 30)), 0u);
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(0, 0, 200)), 1u);
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(255, 0, 0)), 0u);  // equal entries: the lower one
  PALETTEENTRY out[3];
  // Five entries are asked for from index 1 but only two remain, so out[0] is the blue entry and
  // out[2] is not read.
  EXPECT_EQ(GetPaletteEntries(palette, 1, 5, out), 2u);
  EXPECT_EQ(out[0].peBlue, 255);
  Canvas c(1, 1);
  HPALETTE old = SelectPalette(c.Hdc(), palette, FALSE);
  EXPECT_EQ(RealizePalette(c.Hdc()), 0u);  // not a palette device
  // This switch is not tied to the canvas, so it is turned off again below.
  SetScreenPaletteDevice(true);
  EXPECT_EQ(GetDeviceCaps(c.Hdc(), RASTERCAPS) & RC_PALETTE, RC_PALETTE);
  EXPECT_EQ(RealizePalette(c.Hdc()), 3u);
  SetScreenPaletteDevice(false);
  SetPixel(c.Hdc(), 0, 0, PALETTEINDEX(1));
  EXPECT_EQ(GetPixel(c.Hdc(), 0, 0), kBlue);
  SelectPalette(c.Hdc(), old, FALSE);
  DeleteObject(palette);
}

TEST(DeviceCaps, ScreenPrinterAndMemoryContexts) {
  SetScreenDpi(120);
  auto page = Surface::Create(10, 20, 24);
  // The DC draws on a surface it is handed as a raw pointer, so it is deleted before page goes out
  // of scope.
  HDC printer = CreatePrinterDC(page.get(), 300);
  HDC mem = CreateCompatibleDC(printer);
  EXPECT_EQ(GetDeviceCaps(ScreenDC(), LOGPIXELSY), 120);
  EXPECT_EQ(GetDeviceCaps(ScreenDC(), TECHNOLOGY), DT_RASDISPLAY);
  EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 300);
  EXPECT_EQ(GetDeviceCaps(printer, HORZRES), 10);
  EXPECT_EQ(GetDeviceCaps(printer, BITSPIXEL), 24);
  EXPECT_EQ(GetDeviceCaps(mem, LOGPIXELSX), 300);
  // The screen DC is shared, and deleting it is refused.
  EXPECT_FALSE(DeleteDC(ScreenDC()));
  DeleteDC(mem);
  DeleteDC(printer);
  SetScreenDpi(96);
}

TEST(Regions, CombineModes) {
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), r = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode, kind;
    POINT in, out;
  };
  // Right and bottom edges are excluded, so a covers 0 to 3 and b covers 2 to 5. The outside point
  // for RGN_OR, (5, 1), lies within the bounding box of the union but in neither square; (4, 4)
  // for RGN_COPY is in b only, showing that b is ignored.
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {3, 3}, {1, 1}},  {RGN_OR, COMPLEXREGION, {5, 5}, {5, 1}},
      {RGN_XOR, COMPLEXREGION, {1, 1}, {3, 3}}, {RGN_DIFF, COMPLEXREGION, {1, 3}, {3, 3}},
      {RGN_COPY, SIMPLEREGION, {0, 0}, {4, 4}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    EXPECT_EQ(CombineRgn(r, a, b, k.mode), k.kind);
    EXPECT_TRUE(PtInRegion(r, k.in.x, k.in.y));
    EXPECT_FALSE(PtInRegion(r, k.out.x, k.out.y));
  }
  // The probe is the single pixel (4, 4), just beyond a until the offset moves a to cover 1 to 4.
  RECT probe{4, 4, 5, 5};
  EXPECT_FALSE(RectInRegion(a, &probe));
  OffsetRgn(a, 1, 1);
  EXPECT_TRUE(RectInRegion(a, &probe));
  for (HRGN h : {a, b, r}) DeleteObject(h);
}

}  // namespace
}  // namespace uao::gdi::test
