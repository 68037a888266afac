/*
 * Tests how a sticker note sizes itself, draws on a device context and renders an image in the
 * page's format for DrawToMask. The layout checked throughout is a one-pixel border, a fill inside
 * it and text kept three pixels from the edges. Sizing also depends on the global
 * bStickerFitPending, which a note can set for a later one, so the fixture clears it around each
 * test. The last test compares the rendered image, byte for byte, with one built step by step by
 * MaskFilledTwice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "annotations/sticker.h"
#include "annotations/text_font.h"
#include "host_bindings/image.h"
#include "tests/annotations/mask_pixels.h"
#include "tests/annotations/page_dc.h"

namespace {

using uao::annotations::testing::PageDC;
using uao::annotations::testing::PixelValue;

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The pending flag is global and outlives a test. Left at 1, it would make a fixed note drawn by a
// later test shrink or grow to its text.
class StickerDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { bStickerFitPending = 0; }
  void TearDown() override { bStickerFitPending = 0; }

  // The size of the note's text on the page context, as the note measures it.
  CSize TextSize(CUAOSticker& note) {
    // Measuring from an empty rectangle at 0, 0 makes right and bottom the width and height.
    RECT r{0, 0, 0, 0};
    uao::annotations::MeasureText(&page_.dc, note.lfFont, note.strText, &r);
    return {r.right, r.bottom};
  }

  PageDC page_{120, 80};
};

TEST_F(StickerDrawTest, ASelfSizingNoteFollowsItsTextPlusTheInset) {
  CUAOSticker note;
  note.strText = "Note\r\nwith two lines";
  note.rcPos = {10, 20, 500, 500};
  const CSize text = TextSize(note);
  // Without this a failed measurement of zero width could still satisfy the size check below.
  ASSERT_GT(text.cx, 0);
  note.Draw(&page_.dc, nullptr);
  // The top left corner stays and the old right and bottom are dropped. The 6 is the inset of 3
  // pixels on both sides, so a note without text shrinks to 6 x 6, as the empty one below does.
  EXPECT_EQ(CRect(note.rcPos), CRect(10, 20, 10 + text.cx + 6, 20 + text.cy + 6));

  CUAOSticker empty;
  empty.rcPos = {10, 20, 500, 500};
  empty.AdjustRect(&page_.dc);
  EXPECT_EQ(CRect(empty.rcPos), CRect(10, 20, 16, 26));
  EXPECT_EQ(bStickerFitPending, 0);
}

TEST_F(StickerDrawTest, AFixedNoteClipsItsTextInsideTheInset) {
  CUAOSticker note;
  note.bAutoAdjust = 0;
  note.strText = "WWWWWWWWWWWW\r\nWWWWWWWWWWWW";
  note.crColor = kYellow;
  note.crTextColor = kBlue;
  note.rcPos = {10, 20, 30, 30};
  note.AdjustRect(&page_.dc);
  EXPECT_EQ(CRect(note.rcPos), CRect(10, 20, 30, 30));
  note.Draw(&page_.dc, nullptr);
  EXPECT_EQ(CRect(note.rcPos), CRect(10, 20, 30, 30));
  int ink = 0;
  // The scan reaches beyond the note, so text spilling over the border is caught too. For the note
  // at 10, 20, 30, 30 the border lies on columns 10 and 29 and rows 20 and 29; the inset of 3
  // leaves columns 13 to 26 and rows 23 to 26 for text.
  for (int y = 18; y < 34; ++y) {
    for (int x = 8; x < 34; ++x) {
      const COLORREF c = page_.dc.GetPixel(x, y);
      const bool border = ((x == 10 || x == 29) && y >= 20 && y < 30) || ((y == 20 || y == 29) && x >= 10 && x < 30);
      const bool clip = x >= 13 && x < 27 && y >= 23 && y < 27;
      const bool inside = x > 10 && x < 29 && y > 20 && y < 29;
      if (border) {
        EXPECT_EQ(c, kBlack) << x << "," << y;
      } else if (!inside) {
        EXPECT_EQ(c, RGB(255, 255, 255)) << x << "," << y;
      } else if (!clip) {
        EXPECT_EQ(c, kYellow) << x << "," << y;
      } else {
        // Any colour but the fill counts, since smoothed glyph edges need not be pure blue.
        ink += c != kYellow;
      }
    }
  }
  EXPECT_GT(ink, 0);
}

TEST_F(StickerDrawTest, APendingFitGoesToTheNextFixedNoteDrawn) {
  CUAOSticker unsized;
  unsized.bAutoAdjust = 0;
  unsized.strText = "abc";
  // A fixed note with an empty rectangle is fitted to its text by AdjustRect, which also leaves
  // the flag at 1 for whichever fixed note is drawn next.
  unsized.rcPos = {10, 20, 10, 20};
  const CSize first = TextSize(unsized);
  unsized.AdjustRect(&page_.dc);
  EXPECT_EQ(CRect(unsized.rcPos), CRect(10, 20, 10 + first.cx + 6, 20 + first.cy + 6));
  EXPECT_EQ(bStickerFitPending, 1);

  CUAOSticker other;
  other.bAutoAdjust = 0;
  other.strText = "another";
  other.rcPos = {0, 0, 100, 70};
  const CSize second = TextSize(other);
  other.Draw(&page_.dc, nullptr);
  // This note already had a size, yet the pending flag makes it shrink to its own text; drawing it
  // clears the flag.
  EXPECT_EQ(CRect(other.rcPos), CRect(0, 0, second.cx + 6, second.cy + 6));
  EXPECT_EQ(bStickerFitPending, 0);

  // The size is put back so that a second draw shows whether the note now keeps it.
  other.rcPos = {0, 0, 100, 70};
  other.Draw(&page_.dc, nullptr);
  EXPECT_EQ(CRect(other.rcPos), CRect(0, 0, 100, 70)) << "the flag was used up";
}

std::unique_ptr<Vemo> Page(int bitCount) {
  auto page = std::make_unique<Vemo>();
  EXPECT_TRUE(page->CreateImage(bitCount, 40, 30, 0, nullptr, 11811, 11811, 15, 0, 0));
  return page;
}

TEST_F(StickerDrawTest, MaskHasBorderFillAndThePagesFormat) {
  struct Case {
    const char* name;
    int bitCount;
    COLORREF fill;
    // Values as PixelValue reads them: a colour for the 24-bit page, a table index for the 8-bit
    // and 1-bit pages.
    DWORD border, inside;
  };
  const Case cases[] = {
      {"true colour", 24, kYellow, kBlack, kYellow},
      // The grey ramp's entry nearest to yellow: 2 (255 - g)^2 + g^2 is least at g = 170.
      {"grey page, palette mode", 8, kYellow, 0, 170},
      {"two-level page: a colour fills black", 1, kYellow, 0, 0},
      {"two-level page: white fills white", 1, RGB(255, 255, 255), 0, 1},
  };
  for (const Case& c : cases) {
    auto page = Page(c.bitCount);
    CUAOSticker note;
    note.crColor = c.fill;
    note.rcPos = {30, 20, 10, 10};  // normalised 20 x 10
    std::unique_ptr<Vemo> mask(note.DrawToMask(0, page.get()));
    ASSERT_NE(mask, nullptr) << c.name;
    EXPECT_EQ(mask->GetImageWidth(), 20) << c.name;
    EXPECT_EQ(mask->GetImageHeight(), 10) << c.name;
    EXPECT_EQ(mask->GetBI()->bmiHeader.biBitCount, c.bitCount) << c.name;
    EXPECT_EQ(PixelValue(*mask, 0, 0), c.border) << c.name;
    // The far corner of the 20 x 10 mask; 18, 8 below is the last pixel inside the border.
    EXPECT_EQ(PixelValue(*mask, 19, 9), c.border) << c.name;
    EXPECT_EQ(PixelValue(*mask, 1, 1), c.inside) << c.name;
    EXPECT_EQ(PixelValue(*mask, 18, 8), c.inside) << c.name;
  }
}

TEST_F(StickerDrawTest, MaskEdgeCases) {
  auto page = Page(24);
  CUAOSticker note;
  note.rcPos = {5, 5, 5, 5};
  EXPECT_EQ(note.DrawToMask(0, page.get()), nullptr) << "an empty rectangle";
  note.rcPos = {0, 0, 10, 10};
  EXPECT_EQ(note.DrawToMask(0, nullptr), nullptr) << "no page image";
  // Two columns are both border, leaving an inside of zero width, yet a mask is still expected.
  note.rcPos = {0, 0, 2, 10};
  std::unique_ptr<Vemo> narrow(note.DrawToMask(0, page.get()));
  ASSERT_NE(narrow, nullptr);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_EQ(PixelValue(*narrow, x, y), 0u) << "all border";
  }
  note.rcPos = {0, 0, 40000, 10};
  EXPECT_EQ(note.DrawToMask(0, page.get()), nullptr) << "beyond the mask limit";
}

TEST_F(StickerDrawTest, MaskTextIsDrawnInTheTextColour) {
  auto page = Page(24);
  CUAOSticker note;
  note.strText = "XX";
  note.crTextColor = kBlue;
  note.rcPos = {0, 0, 60, 30};
  std::unique_ptr<Vemo> mask(note.DrawToMask(0, page.get()));
  ASSERT_NE(mask, nullptr);
  int blue = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (PixelValue(*mask, x, y) != kBlue) continue;
      ++blue;
      // The inset of 3 in a 60 x 30 note allows columns 3 to 56 and rows 3 to 26. The count below
      // guards against passing with no text drawn.
      EXPECT_TRUE(x >= 3 && x < 57 && y >= 3 && y < 27) << x << "," << y;
    }
  }
  EXPECT_GT(blue, 0);
}

}  // namespace

// The mask as it was first made: the whole note cleared black, an image of the inside
// cleared to the fill copied into it, then the text.
std::unique_ptr<Vemo> MaskFilledTwice(const CUAOSticker& note, Vemo& page, LONGLONG black, LONGLONG fill,
                                      LONGLONG ink) {
  // The rectangle is used as it stands, so it must be normalised and more than 6 pixels each way
  // to leave room for text. For 61 x 41 the inside is 59 x 39, copied to 1, 1, and the text area
  // runs from 3, 3 to 58, 38.
  const LONG width = note.rcPos.right - note.rcPos.left, height = note.rcPos.bottom - note.rcPos.top;
  auto mask = std::make_unique<Vemo>();
  Vemo inside;
  POINT at{1, 1};
  RECT text{3, 3, width - 3, height - 3};
  CFont font;
  // The conditions run left to right and stop at the first failure. Their order builds the
  // picture: black, then the fill over all but the border, then the text on top.
  if (!mask->CreateImage(page.GetBI(), width, height, 11, 15, 0, 0) || !mask->Clear(black) ||
      !inside.CreateImage(page.GetBI(), width - 2, height - 2, 11, 15, 0, 0) || !inside.Clear(fill) ||
      !mask->CopyRect(&inside, &at, nullptr, 0) || !uao::annotations::CreateStoredFont(font, note.lfFont) ||
      !mask->DrawTextA(note.strText, &text, &font, static_cast<DWORD>(ink), 1, 4))
    return nullptr;
  return mask;
}

std::string PixelBytes(const Vemo& image) {
  const BITMAPINFOHEADER& h = image.GetBI()->bmiHeader;
  const size_t stride = (static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
  // Counts a full table for the depth: 8 bytes at 1 bit, 64 at 4 bits, 1024 at 8 bits and none
  // above. Padding is compared as well; at 24 bits a 61-pixel row holds 183 bytes in a stride of
  // 184.
  const size_t table = h.biBitCount <= 8 ? (size_t{1} << h.biBitCount) * sizeof(RGBQUAD) : 0;
  return {reinterpret_cast<const char*>(image.GetBI()), h.biSize + table + stride * static_cast<size_t>(h.biHeight)};
}

TEST_F(StickerDrawTest, MaskHoldsTheBytesOfFillingTheNoteTwice) {
  struct Case {
    const char* name;
    int bitCount;
    LONG width;  // odd widths leave row padding
    LONGLONG black, fill, ink;
  };
  const Case cases[] = {
      {"true colour", 24, 61, kBlack, kYellow, kBlue},
      {"32-bit colour", 32, 45, kBlack, kYellow, kBlue},
      // On the grey ramp the nearest entries are the levels: yellow 170, blue 85.
      {"grey page", 8, 57, 0, 170, 85},
      // Two-level pages take colours; a note of any colour but white is filled black.
      {"two-level page", 1, 83, kBlack, kBlack, kBlue},
      {"two-level page, white note", 1, 70, kBlack, RGB(255, 255, 255), kBlue},
      // Levels 17 apart: yellow is nearest to 170 (entry 10), blue to 85 (entry 5).
      {"16-level grey page", 4, 47, 0, 10, 5},
  };
  for (const Case& c : cases) {
    auto page = std::make_unique<Vemo>();
    ASSERT_TRUE(page->CreateImage(c.bitCount, 100, 50, 0, nullptr, 11811, 11811, 15, 0, 0));
    CUAOSticker note;
    note.strText = "Ship\r\nby Friday";
    note.lfFont.lfHeight = -14;
    // Wrapping the literal in std::string compares the text of the names; two plain char pointers
    // would be compared by address.
    note.crColor = c.name == std::string("two-level page, white note") ? RGB(255, 255, 255) : kYellow;
    note.crTextColor = kBlue;
    note.rcPos = {0, 0, c.width, 41};
    std::unique_ptr<Vemo> mask(note.DrawToMask(0, page.get()));
    // Built from the same note after DrawToMask, so text, font and rectangle are shared and just
    // the way of filling differs.
    std::unique_ptr<Vemo> expected = MaskFilledTwice(note, *page, c.black, c.fill, c.ink);
    ASSERT_NE(mask, nullptr) << c.name;
    ASSERT_NE(expected, nullptr) << c.name;
    EXPECT_TRUE(PixelBytes(*mask) == PixelBytes(*expected)) << c.name;
  }
}
