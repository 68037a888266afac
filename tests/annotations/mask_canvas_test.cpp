/*
 * Checks that drawing on a MaskCanvas gives the same image, byte for byte, as drawing on a one-bit
 * bitmap and widening the result to 8 bits. A case is a size plus a drawing function; the function
 * runs once on the two-level path and once on the canvas, and the two image blocks are compared
 * whole. Both paths report a failed set-up as a null image, which the test asserts on before it
 * reads any bytes.
 */
#include "annotations/mask_canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "annotations/text_font.h"
#include "host_bindings/image.h"
#include "platform/afx/font.h"
#include "platform/afx/gdi_object.h"
#include "tests/annotations/mask_pixels.h"

namespace {

using uao::annotations::MaskCanvas;
using uao::annotations::MaskSize;
using Drawing = std::function<void(CDC&)>;

// How masks were made before the canvas drew in grey: on a two-level bitmap filled white,
// copied into an image and widened to 8 bits.
std::unique_ptr<Vemo> DrawnOnTwoLevelBitmap(MaskSize size, const Drawing& draw) {
  CDC dc;
  CBitmap bitmap;
  if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(size.width, size.height, 1, 1, nullptr)) return nullptr;
  CBitmap* previous = dc.SelectObject(&bitmap);
  dc.SetBkColor(0x00FFFFFF);
  const RECT all{0, 0, size.width, size.height};
  // A bitmap created without initial bits has undefined contents, so without this fill stray
  // pixels could reach the image. FillRect leaves out the right and bottom edges, so 0, 0, width,
  // height covers the bitmap exactly.
  dc.FillRect(&all, CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))));
  draw(dc);
  // GDI wants a bitmap out of the device context before its bits are read through the handle, so
  // this comes before CreateImage.
  dc.SelectObject(previous);
  Vemo drawn;
  auto grey = std::make_unique<Vemo>();
  if (!drawn.CreateImage(static_cast<HBITMAP>(bitmap), nullptr, 1, 0) ||
      !grey->CreateImage(drawn.GetBI(), size.width, size.height, 5, 15, 0, 0) ||
      !grey->RescaleImage(&drawn, nullptr, 0, 100))
    return nullptr;
  return grey;
}

std::unique_ptr<Vemo> DrawnOnCanvas(MaskSize size, const Drawing& draw) {
  MaskCanvas canvas(size);
  if (!canvas.IsReady()) return nullptr;
  draw(canvas.DC());
  return std::unique_ptr<Vemo>(canvas.TakeGreyImage());
}

// Header, colour table, pixels and row padding.
std::string BlockBytes(const Vemo& image) {
  const BITMAPINFOHEADER& h = image.GetBI()->bmiHeader;
  // Rows are padded to 4 bytes: 37 pixels at 8 bits are 296 bits, and (296 + 31) / 32 * 4 = 40
  // bytes, 3 of them padding. The total below counts a table of 256 entries, so the function suits
  // 8-bit images only.
  const size_t stride = (static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
  const size_t bytes = h.biSize + 256 * sizeof(RGBQUAD) + stride * static_cast<size_t>(h.biHeight);
  return {reinterpret_cast<const char*>(image.GetBI()), bytes};
}

// Level 0 counts as ink. The byte comparison alone would also pass if both paths left the mask
// blank.
bool HasInk(const Vemo& mask) {
  for (int y = 0; y < mask.GetImageHeight(); ++y) {
    for (int x = 0; x < mask.GetImageWidth(); ++x) {
      if (uao::annotations::testing::MaskLevel(mask, x, y) == 0) return true;
    }
  }
  return false;
}

void Line(CDC& dc, int style, int width, POINT from, POINT to) {
  LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
  CPen pen(style, width, &black);
  CPen* previous = dc.SelectObject(&pen);
  dc.MoveTo(from);
  dc.LineTo(to);
  // The pen has to leave the device context before its destructor deletes it.
  dc.SelectObject(previous);
}

TEST(MaskCanvasTest, DrawsTheBytesOfATwoLevelBitmapWidenedToGrey) {
  constexpr auto kFlat = static_cast<int>(PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_FLAT);
  constexpr auto kRound = static_cast<int>(PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_ROUND);
  struct Case {
    const char* name;
    MaskSize size;
    Drawing draw;
  };
  const Case cases[] = {
      {"cosmetic diagonal",
       {37, 23},
       [](CDC& dc) {
         Line(dc, PS_SOLID, 1, {1, 1}, {35, 21});
       }},
      {"steep wide flat line",
       {61, 90},
       [](CDC& dc) {
         Line(dc, kFlat, 8, {20, 5}, {40, 84});
       }},
      {"shallow odd-width round line",
       {97, 30},
       [](CDC& dc) {
         Line(dc, kRound, 13, {8, 20}, {90, 9});
       }},
      {"dashed line",
       {70, 12},
       [](CDC& dc) {
         Line(dc, PS_DASH, 1, {2, 6}, {68, 6});
       }},
      {"line running off the canvas",
       {40, 40},
       [](CDC& dc) {
         // Starts 20 pixels left of the 40-pixel canvas and ends 20 pixels right of it, so both
         // paths must clip alike.
         Line(dc, kFlat, 6, {-20, 10}, {60, 30});
       }},
      {"filled and outlined triangle",
       {45, 33},
       [](CDC& dc) {
         CBrush black(RGB(0, 0, 0));
         CBrush* previous = dc.SelectObject(&black);
         const POINT head[] = {{40, 16}, {6, 2}, {9, 30}};
         dc.Polygon(head, 3);
         dc.SelectObject(previous);
       }},
      {"text",
       {131, 47},
       [](CDC& dc) {
         LOGFONTA stored{};
         stored.lfHeight = -19;
         std::strcpy(stored.lfFaceName, "Arial");
         CFont font;
         // A failed ASSERT returns from this lambda, not from the test, and does so before the
         // font is selected.
         ASSERT_TRUE(uao::annotations::CreateStoredFont(font, stored));
         CFont* previous = dc.SelectObject(&font);
         dc.SetTextColor(RGB(0, 0, 0));
         dc.SetBkMode(TRANSPARENT);
         RECT area{2, 1, 129, 46};
         dc.DrawText(CString("Quick brown\r\nfox jumps"), &area, DT_NOPREFIX);
         dc.SelectObject(previous);
       }},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<Vemo> before = DrawnOnTwoLevelBitmap(c.size, c.draw);
    const std::unique_ptr<Vemo> now = DrawnOnCanvas(c.size, c.draw);
    ASSERT_NE(before, nullptr) << c.name;
    ASSERT_NE(now, nullptr) << c.name;
    EXPECT_TRUE(HasInk(*now)) << c.name;
    // Comparing inside EXPECT_TRUE keeps the raw bytes out of a failure message; the case name
    // tells which drawing differed.
    EXPECT_TRUE(BlockBytes(*now) == BlockBytes(*before)) << c.name;
  }
}

}  // namespace
