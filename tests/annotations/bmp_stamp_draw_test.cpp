/*
 * Checks how the two bitmap stamp classes draw their picture and hand it over as an image. Small
 * DIB blocks are built in memory, drawn on a white page and checked by reading single pixels back.
 * Two templates run the same checks on both classes, taking the member that holds the picture as a
 * pointer to member. The decode counter is shared, so they compare it with its value at the start
 * and not with fixed totals.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "annotations/bmp_stamp.h"
#include "annotations/masked_stamp.h"
#include "host_bindings/image.h"
#include "host_bindings/support.h"
#include "platform/win/global_memory.h"
#include "tests/annotations/mask_pixels.h"
#include "tests/annotations/page_dc.h"
#include "tests/annotations/run_length_picture.h"

namespace {

using uao::annotations::testing::ColourAt;
using uao::annotations::testing::PageDC;
using uao::annotations::testing::RunLengthPicture;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 2 x 2 true-colour picture: top row red, green; bottom row blue, black.
HGLOBAL TwoByTwo() {
  const size_t stride = 8;  // 2 pixels of 3 bytes, padded to 4
  // 40 bytes of header and 2 rows of 8, 56 in all. At 24 bits there is no colour table, so the
  // pixels follow the header directly.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + 2 * stride);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 2;
  // A positive height means the rows are stored bottom-up, which is why the bottom row is copied
  // first.
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::memcpy(bytes, &header, sizeof header);
  BYTE* rows = bytes + sizeof header;
  const BYTE bottom[] = {255, 0, 0, 0, 0, 0, 0, 0};  // B, G, R: blue, black
  const BYTE top[] = {0, 0, 255, 0, 255, 0, 0, 0};   // red, green
  std::memcpy(rows, bottom, stride);
  std::memcpy(rows + stride, top, stride);
  GlobalUnlock(block);
  return block;
}

TEST(BmpStampDrawTest, StretchesThePictureIntoItsRectangle) {
  PageDC page(8, 8);
  CUAOBmpStamp stamp;
  stamp.hDib = TwoByTwo();
  // The 2 x 2 picture fills 4 x 4 page pixels, so each source pixel covers a 2 x 2 square: red has
  // x 2 to 3 and y 2 to 3, green x 4 to 5 beside it. The right and bottom edges are exclusive, so
  // (6, 6) stays white.
  stamp.rcPos = {2, 2, 6, 6};
  stamp.Draw(&page.dc, nullptr);
  EXPECT_EQ(page.dc.GetPixel(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(page.dc.GetPixel(5, 3), RGB(0, 255, 0));
  EXPECT_EQ(page.dc.GetPixel(3, 4), RGB(0, 0, 255));
  EXPECT_EQ(page.dc.GetPixel(5, 5), RGB(0, 0, 0));
  EXPECT_EQ(page.dc.GetPixel(6, 6), kWhite);
  EXPECT_EQ(page.dc.GetPixel(1, 1), kWhite);
  EXPECT_EQ(CRect(stamp.rcPos), CRect(2, 2, 6, 6));
}

// Draws the stamp's run-length picture (held in `picture`) in the ways that must and must not
// decode it again, checking the pixels each time.
template <typename Stamp>
void ExpectDecodedOncePerPicture(HGLOBAL Stamp::*picture) {
  const COLORREF red = RGB(255, 0, 0);
  const COLORREF blue = RGB(0, 0, 255);
  const COLORREF green = RGB(0, 255, 0);
  Stamp stamp;
  stamp.*picture = RunLengthPicture(red, blue);
  stamp.rcPos = {0, 0, 2, 2};
  const uint64_t before = DibDecodeCount();
  // Each call draws on a new page, so no pixel can be left over from the step before. `decodes` is
  // the running total since `before`, not the number for this step.
  auto draw = [&](COLORREF top, COLORREF bottom, uint64_t decodes, const char* step) {
    PageDC page(2, 2);
    stamp.Draw(&page.dc, nullptr);
    EXPECT_EQ(page.dc.GetPixel(1, 0), top) << step;
    EXPECT_EQ(page.dc.GetPixel(0, 1), bottom) << step;
    EXPECT_EQ(DibDecodeCount() - before, decodes) << step;
  };
  draw(red, blue, 1, "first draw");
  draw(red, blue, 1, "the same picture again");

  // A host rewriting the block in place: the table's first entry turns green.
  auto* bytes = static_cast<BYTE*>(GlobalLock(stamp.*picture));
  // Table entries are stored B, G, R, so 0, 255, 0 is green. The handle and the pixel indices stay
  // as they were; a check of the handle alone would go on showing red.
  bytes[sizeof(BITMAPINFOHEADER)] = 0;
  bytes[sizeof(BITMAPINFOHEADER) + 1] = 255;
  bytes[sizeof(BITMAPINFOHEADER) + 2] = 0;
  GlobalUnlock(stamp.*picture);
  draw(green, blue, 2, "rewritten in place");

  // A host putting another block of the same bytes in place of the stamp's.
  HGLOBAL replaced = stamp.*picture;
  // The new block is allocated while the old one still exists, so the two handles must differ.
  // Setting the member directly frees nothing, hence the GlobalFree afterwards.
  stamp.*picture = RunLengthPicture(green, blue);
  GlobalFree(replaced);
  draw(green, blue, 3, "another handle");

  Stamp source;
  source.*picture = RunLengthPicture(blue, red);
  source.rcPos = stamp.rcPos;
  // The source has never been drawn, so it has no decoded copy to pass on: the first draw after
  // the assignment decodes once, and the second adds nothing.
  stamp = source;
  draw(blue, red, 4, "assigned");
  draw(blue, red, 4, "assigned, drawn again");
}

TEST(BmpStampDrawTest, DecodesARunLengthPictureOnceWhileItStaysTheSame) {
  ExpectDecodedOncePerPicture(&CUAOBmpStamp::hDib);
  ExpectDecodedOncePerPicture(&CUAOBmpStampWithMask::hImage);
}

TEST(BmpStampDrawTest, WithoutAPictureShowsThePlaceholderOnScreenOnly) {
  struct Case {
    const char* name;
    BOOL printing;
    int showPlaceholder;
    bool shown;
  };
  const Case cases[] = {{"screen", FALSE, 1, true}, {"printer", TRUE, 1, false}, {"placeholder off", FALSE, 0, false}};
  for (const Case& c : cases) {
    PageDC page(120, 30);
    // Only the flag makes this a printer; the page is still the in-memory one, so its pixels can
    // be read back.
    page.dc.m_bPrinting = c.printing;
    CUAOBmpStamp stamp;
    stamp.bShowPlaceholder = c.showPlaceholder;
    stamp.rcPos = {5, 6, 0, 0};
    stamp.Draw(&page.dc, nullptr);
    page.dc.m_bPrinting = FALSE;
    if (c.shown) {
      // Drawing the placeholder also writes its size into the rectangle: 5 + 104 = 109 and 6 + 15
      // = 21. When nothing is shown, the rectangle must stay untouched.
      EXPECT_EQ(CRect(stamp.rcPos), CRect(5, 6, 109, 21)) << c.name;
      EXPECT_EQ(page.dc.GetPixel(5, 6), RGB(0, 0, 0)) << c.name << ": frame";
      EXPECT_EQ(page.dc.GetPixel(6, 7), RGB(192, 192, 192)) << c.name << ": field";
      // The bitmap starts at (5, 6), so this is its pixel (17, 4).
      EXPECT_EQ(page.dc.GetPixel(22, 10), RGB(255, 0, 0)) << c.name << ": the F of the text";
      EXPECT_EQ(page.dc.GetPixel(109, 21), kWhite) << c.name;
    } else {
      EXPECT_EQ(CRect(stamp.rcPos), CRect(5, 6, 0, 0)) << c.name;
      EXPECT_EQ(page.dc.GetPixel(5, 6), kWhite) << c.name;
    }
  }
}

TEST(BmpStampDrawTest, AdjustRectTakesThePlaceholderSizeOnlyWithoutAPicture) {
  CUAOBmpStamp stamp;
  stamp.rcPos = {-10, 3, 0, 0};
  stamp.AdjustRect(nullptr);
  // Left and top are kept and the far edges are set from them: -10 + 104 = 94 and 3 + 15 = 18.
  EXPECT_EQ(CRect(stamp.rcPos), CRect(-10, 3, 94, 18));
  stamp.hDib = TwoByTwo();
  stamp.rcPos = {1, 2, 3, 4};
  stamp.AdjustRect(nullptr);
  EXPECT_EQ(CRect(stamp.rcPos), CRect(1, 2, 3, 4));
}

TEST(BmpStampMaskTest, LendsTheStampsOwnBlock) {
  CUAOBmpStamp empty;
  EXPECT_EQ(empty.DrawToMask(0, nullptr), nullptr);

  CUAOBmpStamp stamp;
  stamp.hDib = TwoByTwo();
  std::unique_ptr<Vemo> image(stamp.DrawToMask(0, nullptr));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetImageWidth(), 2);
  EXPECT_EQ(image->GetImageType(), 24);
  // Detach has to come before the image is deleted, so that the deletion cannot touch the stamp's
  // block. The size check after it expects the full 40 + 16 bytes.
  EXPECT_EQ(image->Detach(), stamp.hDib) << "attached uncopied, handed back by Detach";
  EXPECT_EQ(GlobalSize(stamp.hDib), sizeof(BITMAPINFOHEADER) + 16u) << "the block is still the stamp's";
}

// A run-length picture, which an image object cannot hold as stored, is handed over decoded:
// the same decoded copy that drawing uses, made once, and the caller's to delete.
template <typename Stamp>
void ExpectRunLengthPictureHandedOverDecoded(HGLOBAL Stamp::*picture) {
  const COLORREF red = RGB(255, 0, 0);
  const COLORREF blue = RGB(0, 0, 255);
  Stamp stamp;
  stamp.*picture = RunLengthPicture(red, blue);
  stamp.rcPos = {0, 0, 2, 2};
  const size_t stored = GlobalSize(stamp.*picture);
  // Taken before the first draw, so the single decode expected at the end covers that draw and
  // both handovers.
  const uint64_t before = DibDecodeCount();
  PageDC page(2, 2);
  stamp.Draw(&page.dc, nullptr);
  // The first round's image is deleted before the second asks for another, so the second shows
  // that deleting a handed-over copy leaves the stamp able to supply the picture again.
  for (int round = 0; round < 2; ++round) {
    std::unique_ptr<Vemo> image(stamp.DrawToMask(0, nullptr));
    ASSERT_NE(image, nullptr) << round;
    EXPECT_NE(image->GetHandle(), stamp.*picture) << "a copy the caller owns";
    ASSERT_EQ(image->GetImageWidth(), 2);
    ASSERT_EQ(image->GetImageHeight(), 2);
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(ColourAt(*image, x, 0), red) << round << ": top row, x " << x;
      EXPECT_EQ(ColourAt(*image, x, 1), blue) << round << ": bottom row, x " << x;
    }
  }
  EXPECT_EQ(DibDecodeCount() - before, 1u) << "decoded once for drawing and burning";
  EXPECT_EQ(GlobalSize(stamp.*picture), stored) << "the stamp keeps its stored picture";
  EXPECT_EQ(page.dc.GetPixel(1, 0), red);
}

TEST(BmpStampMaskTest, HandsOverARunLengthPictureDecoded) {
  ExpectRunLengthPictureHandedOverDecoded(&CUAOBmpStamp::hDib);
  ExpectRunLengthPictureHandedOverDecoded(&CUAOBmpStampWithMask::hImage);
}

}  // namespace
