/*
 * Draws text with the GDI calls onto a 480 by 240 in-memory page and judges the result by reading
 * pixels back or by comparing measured sizes. The fixture builds the page, a device context over
 * it and a selected font, and the tests then draw, take the bounding box of the ink and hold it
 * against a rectangle. Expected widths and heights come from the same context's own measurements,
 * so the tests do not depend on the exact metrics of the font found. The page, context and font
 * are shared through the fixture, so a test that draws twice clears the page in between. Teardown
 * compares the count of live GDI objects with the one taken at the start.
 */
#include "platform/gdi/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/surface.h"
#include "platform/win/code_page.h"

namespace {

using uao::gdi::Surface;

constexpr COLORREF kWhite = 0x00FFFFFF;
// A COLORREF keeps red in its lowest byte, so 0x003C1EC8 reads as blue 0x3C, green 0x1E, red 0xC8.
// The three channels differ, so a swap of red and blue would fail the exact comparisons.
constexpr COLORREF kInk = 0x003C1EC8;  // RGB(200, 30, 60)
constexpr COLORREF kGreen = 0x0000FF00;

// The sign of the height matters: a negative value asks for a character height, a positive one for
// the height of the whole cell including internal leading. The default quality asks for no
// smoothing, which lets tests compare ink with one exact colour.
LOGFONTA Describe(LONG height, BYTE quality = NONANTIALIASED_QUALITY, const char* face = "Arial") {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = quality;
  // The structure starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so the name stays
  // terminated even when the source is too long.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// A white 24-bit page with a DC and a selected font; everything it makes is gone when it ends.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before anything is created, so that an object left behind by a test shows up as a
    // difference in TearDown.
    live_ = uao::gdi::LiveObjectCount();
    // The negative height makes the rows top-down. Coordinates passed to SetPixel and GetPixel
    // count from the top in either case.
    surface_ = Surface::Create(480, -240, 24);
    ASSERT_TRUE(surface_);
    Clear();
    hdc_ = uao::gdi::CreateSurfaceDC(surface_.get());
    ASSERT_NE(hdc_, nullptr);
    SetBkMode(hdc_, TRANSPARENT);
    SetTextColor(hdc_, kInk);
    UseFont(Describe(-20));
  }

  void TearDown() override {
    // The context must let go of the test's font before that font is deleted, so the font it was
    // created with goes back in first. The count below is then taken with both the font and the
    // context gone.
    SelectObject(hdc_, old_font_);
    if (font_) DeleteObject(font_);
    DeleteDC(hdc_);
    // The code page is not tied to the context, so it would carry over into later tests. Resetting
    // it here also covers a test that changed it and stopped early on a failed assertion.
    uao::win::SetAnsiCodePage(1252);
    EXPECT_EQ(uao::gdi::LiveObjectCount(), live_);
  }

  // Replaces the selected font and takes ownership of the new one. The first call saves the
  // context's original font for TearDown; later calls delete the font they displace, which is
  // possible because the new one is already selected by then.
  void UseFont(const LOGFONTA& lf) {
    HFONT font = CreateFontIndirectA(&lf);
    ASSERT_NE(font, nullptr);
    HGDIOBJ old = SelectObject(hdc_, font);
    if (font_) {
      DeleteObject(font_);
    } else {
      old_font_ = old;
    }
    font_ = font;
  }

  void Clear() {
    for (int y = 0; y < surface_->Height(); ++y) {
      for (int x = 0; x < surface_->Width(); ++x) surface_->SetPixel(x, y, 0xFFFFFF);
    }
  }

  // A 24-bit surface pixel has red in the high byte and a COLORREF has it in the low byte. Pixel
  // 0xC81E3C therefore has to be turned into 0x003C1EC8 before it can equal kInk.
  COLORREF Pixel(int x, int y) const { return uao::gdi::RgbToColor(surface_->GetPixel(x, y)); }

  // The smallest rectangle holding every pixel that is not white; empty when there is none.
  RECT InkBox() const {
    // The box starts inside out, at {480, 240, 0, 0}, so the first ink pixel sets all four sides:
    // a lone pixel at (7, 9) gives {7, 9, 8, 10}. Right and bottom are exclusive. Without ink,
    // left stays greater than right, which is how callers tell a blank page.
    RECT box{surface_->Width(), surface_->Height(), 0, 0};
    for (int y = 0; y < surface_->Height(); ++y) {
      for (int x = 0; x < surface_->Width(); ++x) {
        if (Pixel(x, y) == kWhite) continue;
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
    }
    return box;
  }

  // A blank page's inside-out box passes this test for a rectangle on the page, so it cannot by
  // itself prove that something was drawn.
  static bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  }

  SIZE Extent(const std::string& text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(hdc_, text.data(), static_cast<int>(text.size()), &size));
    return size;
  }

  // Measures without drawing and returns the adjusted rectangle. The default has no width or
  // height and starts at (10, 20), so callers subtract 10 from right to get a width. The returned
  // height must agree with the rectangle, which holds for text placed at the top.
  RECT Calc(const std::string& text, UINT format, RECT rect = RECT{10, 20, 10, 20}) {
    const int height = DrawTextA(hdc_, text.data(), static_cast<int>(text.size()), &rect, format | DT_CALCRECT);
    EXPECT_EQ(height, rect.bottom - rect.top) << text;
    return rect;
  }

  TEXTMETRICA Metrics() {
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(hdc_, &tm));
    return tm;
  }

  size_t live_ = 0;
  std::unique_ptr<Surface> surface_;
  HDC hdc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ old_font_ = nullptr;
};

TEST_F(TextTest, CalcRectKeepsLeftTopAndHoldsAllInk) {
  const char* texts[] = {"Hello", "Wg|yjQ", "A\r\nlonger line\r\nB", "x&&y", "\t(tab)"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Clear();
    RECT rect = Calc(text, DT_NOPREFIX);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_GT(rect.right, rect.left);
    // Clipping is turned off so that ink outside the measured rectangle would land on the page and
    // be seen instead of being cut away.
    DrawTextA(hdc_, text, -1, &rect, DT_NOPREFIX | DT_NOCLIP);
    const RECT ink = InkBox();
    EXPECT_LT(ink.left, ink.right);
    EXPECT_TRUE(Inside(ink, rect)) << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
  }
}

TEST_F(TextTest, LinesEndAtLineBreaks) {
  struct Case {
    const char* text;
    UINT format;
    int lines;
  };
  // A carriage return and line feed together count as one break, and either alone counts as one
  // too. A break at the end opens a further empty line, so "A\r\n" is two lines high, while empty
  // text has no height at all. With DT_SINGLELINE breaks do not start a new line.
  const Case cases[] = {
      {"A", 0, 1},          {"A\r\nB", 0, 2}, {"A\nB", 0, 2}, {"A\rB", 0, 2},
      {"A\r\n\r\nB", 0, 3}, {"A\r\n", 0, 2},  {"\r\n", 0, 2}, {"A\r\nB", DT_SINGLELINE, 1},
      {"", 0, 0},
  };
  const LONG line = Metrics().tmHeight;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const RECT rect = Calc(c.text, DT_NOPREFIX | c.format);
    EXPECT_EQ(rect.bottom - rect.top, c.lines * line);
  }
  EXPECT_EQ(Calc("", DT_NOPREFIX).right, 10);
  // The measured width is that of the widest line, here the middle one, and not of the first or
  // last.
  EXPECT_EQ(Calc("AB\r\nBBBB\r\nC", DT_NOPREFIX).right - 10, Extent("BBBB").cx);
}

TEST_F(TextTest, ClipsToTheRectangleUnlessNoClip) {
  // The box is 40 wide and 10 high, too narrow for the sentence and too low for the 20-pixel font,
  // so both the right and the bottom side have to cut ink.
  const RECT box{20, 30, 60, 40};
  RECT rect = box;
  DrawTextA(hdc_, "Clipped text runs far", -1, &rect, DT_NOPREFIX);
  RECT ink = InkBox();
  EXPECT_LT(ink.left, ink.right);
  EXPECT_TRUE(Inside(ink, box));

  Clear();
  DrawTextA(hdc_, "Clipped text runs far", -1, &rect, DT_NOPREFIX | DT_NOCLIP);
  ink = InkBox();
  EXPECT_GT(ink.right, box.right);
  EXPECT_GT(ink.bottom, box.bottom);
}

TEST_F(TextTest, MonochromeInkIsExactlyTheTextColour) {
  TextOutA(hdc_, 5, 5, "Ink @ 12", 8);
  int ink = 0;
  for (int y = 0; y < surface_->Height(); ++y) {
    for (int x = 0; x < surface_->Width(); ++x) {
      const COLORREF c = Pixel(x, y);
      if (c == kWhite) continue;
      ++ink;
      ASSERT_EQ(c, kInk) << x << "," << y;
    }
  }
  // Without a minimum of ink the loop above would pass on a blank page.
  EXPECT_GT(ink, 20);
}

TEST_F(TextTest, GreyQualityBlendsBetweenBackgroundAndTextColour) {
  UseFont(Describe(-20, ANTIALIASED_QUALITY));
  TextOutA(hdc_, 5, 5, "Grey ink", 8);
  // Counts pixels that are neither background nor full text colour, since smoothing shows itself
  // at the glyph edges. White is 255 in each channel, so only the lower bound needs checking
  // below.
  int partial = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      const COLORREF c = Pixel(x, y);
      if (c == kWhite || c == kInk) continue;
      ++partial;
      // Each channel lies between white and the text colour's channel.
      EXPECT_GE(GetRValue(c), GetRValue(kInk));
      EXPECT_GE(GetGValue(c), GetGValue(kInk));
      EXPECT_GE(GetBValue(c), GetBValue(kInk));
    }
  }
  EXPECT_GT(partial, 0);
}

TEST_F(TextTest, MonochromeSurfaceTakesTheNearestOfItsTwoColours) {
  const RGBQUAD colors[2] = {{255, 255, 255, 0}, {0, 0, 0, 0}};  // 0 white, 1 black
  // Pixels of a new surface read as 0, which this colour table makes white, so the page needs no
  // clearing. Smoothed edges cannot be stored as greys here and must fall on one of the two
  // entries.
  auto mono = Surface::Create(64, -32, 1, colors, 2);
  HDC hdc = uao::gdi::CreateSurfaceDC(mono.get());
  LOGFONTA lf = Describe(-16, ANTIALIASED_QUALITY);
  HFONT grey = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(hdc, grey);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, 0x00202020);  // Dark grey: nearest to black, index 1.
  TextOutA(hdc, 2, 2, "MW", 2);
  int set = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) set += mono->GetPixel(x, y) == 1 ? 1 : 0;
  }
  EXPECT_GT(set, 10);
  // This context and font are not the fixture's, so they are released here in the same order as in
  // TearDown. The context goes before the surface it draws on, which lives until the end of the
  // test.
  SelectObject(hdc, old);
  DeleteObject(grey);
  DeleteDC(hdc);
}

TEST_F(TextTest, OpaqueModeFillsTheCellTransparentDoesNot) {
  const SIZE size = Extent("Hi");
  SetBkColor(hdc_, kGreen);
  SetBkMode(hdc_, OPAQUE);
  TextOutA(hdc_, 5, 5, "Hi", 2);
  for (int y = 5; y < 5 + size.cy; ++y) {
    for (int x = 5; x < 5 + size.cx; ++x) {
      const COLORREF c = Pixel(x, y);
      ASSERT_TRUE(c == kGreen || c == kInk) << x << "," << y;
    }
  }
  // The filled cell runs from 5 up to but not including 5 plus the extent. These three pixels lie
  // just left of, right of and below it and must stay untouched.
  EXPECT_EQ(Pixel(4, 5), kWhite);
  EXPECT_EQ(Pixel(5 + size.cx, 5), kWhite);
  EXPECT_EQ(Pixel(5, 5 + size.cy), kWhite);

  Clear();
  SetBkMode(hdc_, TRANSPARENT);
  TextOutA(hdc_, 5, 5, "Hi", 2);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) ASSERT_NE(Pixel(x, y), kGreen);
  }
}

TEST_F(TextTest, DoubleBytePairIsOneCharacter) {
  // The code page decides how bytes are grouped into characters, so it is set before each group of
  // measurements. One character is three bytes in UTF-8 and two in code page 932, yet its width
  // must come out the same.
  uao::win::SetAnsiCodePage(65001);
  const SIZE utf8 = Extent("\xe3\x81\x82");  // U+3042 as UTF-8
  const SIZE utf8_two = Extent("\xe3\x81\x82\xe3\x81\x82");
  uao::win::SetAnsiCodePage(932);
  const SIZE pair = Extent("\x82\xa0");  // the same character in code page 932
  EXPECT_GT(pair.cx, 0);
  EXPECT_EQ(pair.cx, utf8.cx);
  EXPECT_EQ(Extent("\x82\xa0\x82\xa0").cx, utf8_two.cx);
  EXPECT_EQ(Extent("a\x82\xa0").cx, Extent("a").cx + pair.cx);

  // A trail byte that is '\' in ASCII stays part of its character.
  INT dx[3] = {};
  INT fit = 0;
  SIZE size{};
  // The literal is split because a hex escape takes as many hex digits as follow, and the letter a
  // would otherwise be read as part of it.
  ASSERT_TRUE(GetTextExtentExPointA(hdc_,
                                    "\x83\x5c"
                                    "a",
                                    3, 1000, &fit, dx, &size));
  // The fit counts bytes, not characters: three bytes for two characters. Both bytes of the pair
  // report the same running width, and the last entry equals the whole extent.
  EXPECT_EQ(fit, 3);
  EXPECT_EQ(dx[0], dx[1]);
  EXPECT_EQ(dx[2], size.cx);

  // Without spaces, wrapping may break between double-byte characters.
  const std::string four = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6";
  // The width is two and a half characters, so two fit on a line and the third does not. With a
  // character 20 wide the rectangle starts at 50, and the result is two lines, each 40 wide.
  const RECT wrapped = Calc(four, DT_NOPREFIX | DT_WORDBREAK, RECT{0, 0, pair.cx * 5 / 2, 0});
  EXPECT_EQ(wrapped.bottom, 2 * Metrics().tmHeight);
  EXPECT_EQ(wrapped.right, 2 * pair.cx);
}

TEST_F(TextTest, PrefixesUnderlineAndDoubleAmpersandIsOne) {
  EXPECT_EQ(Calc("&File", 0).right - 10, Extent("File").cx);
  EXPECT_EQ(Calc("a&&b", 0).right - 10, Extent("a&b").cx);
  EXPECT_EQ(Calc("&File", DT_NOPREFIX).right - 10, Extent("&File").cx);

  RECT rect{10, 10, 200, 60};
  // The T has no part below the baseline, so an underline has to push the bottom of the ink down
  // while the top stays where it was.
  DrawTextA(hdc_, "T", -1, &rect, DT_NOPREFIX);
  const RECT plain = InkBox();
  Clear();
  DrawTextA(hdc_, "&T", -1, &rect, 0);
  const RECT marked = InkBox();
  EXPECT_GT(marked.bottom, plain.bottom);
  EXPECT_EQ(marked.top, plain.top);
}

TEST_F(TextTest, WordBreakWrapsWithinTheWidth) {
  const LONG line = Metrics().tmHeight;
  const LONG two_words = Extent("aaa bbb").cx;
  // One pixel more than two words leaves no room for the third. The result shrinks to the width of
  // the two words, without the space at which the line was broken.
  RECT rect = Calc("aaa bbb ccc", DT_NOPREFIX | DT_WORDBREAK, RECT{10, 20, 10 + two_words + 1, 20});
  EXPECT_EQ(rect.bottom - rect.top, 2 * line);
  EXPECT_EQ(rect.right - rect.left, two_words);

  // A word wider than the line is not broken; each word gets a line.
  rect = Calc("aaa bbb ccc", DT_NOPREFIX | DT_WORDBREAK, RECT{10, 20, 12, 20});
  EXPECT_EQ(rect.bottom - rect.top, 3 * line);
  // The rectangle also grows when it must: from 2 wide to the width of a whole word.
  EXPECT_EQ(rect.right - rect.left, Extent("aaa").cx);

  // Without the flag the width is ignored.
  rect = Calc("aaa bbb ccc", DT_NOPREFIX, RECT{10, 20, 12, 20});
  EXPECT_EQ(rect.bottom - rect.top, line);
}

TEST_F(TextTest, AlignmentPlacesTheLineInTheRectangle) {
  const RECT box{20, 20, 300, 120};
  const LONG width = Extent("Right").cx;
  const LONG line = Metrics().tmHeight;
  RECT rect = box;
  DrawTextA(hdc_, "Right", -1, &rect, DT_NOPREFIX | DT_RIGHT | DT_SINGLELINE);
  RECT ink = InkBox();
  EXPECT_TRUE(Inside(ink, RECT{box.right - width, box.top, box.right, box.top + line}));

  Clear();
  // The return value runs from the top of the rectangle to the bottom of the text, not just over
  // the text. In this box, 100 high, a line of 24 starts 38 down and gives 62. Bottom alignment
  // further down gives the full 100.
  EXPECT_EQ(DrawTextA(hdc_, "Mid", -1, &rect, DT_NOPREFIX | DT_CENTER | DT_VCENTER | DT_SINGLELINE),
            (box.bottom - box.top - line) / 2 + line);
  ink = InkBox();
  const LONG mid_width = Extent("Mid").cx;
  const LONG left = box.left + (box.right - box.left - mid_width) / 2;
  const LONG top = box.top + (box.bottom - box.top - line) / 2;
  EXPECT_TRUE(Inside(ink, RECT{left, top, left + mid_width, top + line}));

  EXPECT_EQ(DrawTextA(hdc_, "Low", -1, &rect, DT_NOPREFIX | DT_BOTTOM | DT_SINGLELINE), box.bottom - box.top);
}

// ExtTextOut: ETO_OPAQUE fills the rectangle in the background colour whatever the mode,
// ETO_CLIPPED keeps the ink inside it, and dx gives each character its advance.
TEST_F(TextTest, ExtTextOutFillsClipsAndSpacesAsAsked) {
  SetBkColor(hdc_, kGreen);
  const RECT band{5, 5, 60, 40};
  // The mode is still TRANSPARENT from SetUp and there is no text, so the green can come only from
  // ETO_OPAQUE. The right side at 60 is exclusive: column 59 is filled, column 60 is not.
  ExtTextOutA(hdc_, 10, 10, ETO_OPAQUE, &band, "", 0, nullptr);
  EXPECT_EQ(Pixel(5, 5), kGreen);
  EXPECT_EQ(Pixel(59, 39), kGreen);
  EXPECT_EQ(Pixel(60, 39), kWhite);

  Clear();
  const RECT clip{20, 0, 30, 100};
  ExtTextOutA(hdc_, 20, 20, ETO_CLIPPED, &clip, "WWWW", 4, nullptr);
  RECT ink = InkBox();
  EXPECT_LT(ink.left, ink.right);
  EXPECT_TRUE(Inside(ink, clip));

  Clear();
  // The first entry puts the second letter 60 to the right of the first; the last has no letter
  // after it and may be 0. Normal spacing stays below 30, as checked at the end, so the wide ink
  // must come from this array.
  const INT dx[2] = {60, 0};
  ExtTextOutA(hdc_, 100, 20, 0, nullptr, "ll", 2, dx);
  ink = InkBox();
  EXPECT_GE(ink.right - ink.left, 60);
  EXPECT_LT(Extent("ll").cx, 30);
}

TEST_F(TextTest, TextOutAlignsToTheReferencePoint) {
  const TEXTMETRICA tm = Metrics();
  SetTextAlign(hdc_, TA_BASELINE);
  TextOutA(hdc_, 50, 60, "H", 1);
  RECT ink = InkBox();
  // An H stands on the baseline, so its ink must end at or above the reference point and begin no
  // higher than the ascent.
  EXPECT_LE(ink.bottom, 60);
  EXPECT_GE(ink.top, 60 - tm.tmAscent);

  Clear();
  SetTextAlign(hdc_, TA_RIGHT | TA_TOP);
  TextOutA(hdc_, 100, 10, "H", 1);
  ink = InkBox();
  EXPECT_LE(ink.right, 100);
  EXPECT_GE(ink.top, 10);

  // This call replaces the earlier alignment flags as a whole, which brings back left and top.
  // With TA_UPDATECP the coordinates given to TextOutA are ignored: the text starts at the current
  // position, which then moves right by its width.
  SetTextAlign(hdc_, TA_UPDATECP);
  MoveToEx(hdc_, 10, 100, nullptr);
  TextOutA(hdc_, 0, 0, "abc", 3);
  POINT pos{};
  GetCurrentPositionEx(hdc_, &pos);
  EXPECT_EQ(pos.x, 10 + Extent("abc").cx);
  EXPECT_EQ(pos.y, 100);
}

TEST_F(TextTest, HeightsFollowTheSignOfLfHeight) {
  UseFont(Describe(-20));
  TEXTMETRICA tm = Metrics();
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // For a negative height the requested 20 is the cell without its internal leading. The positive
  // 30 below is the complete cell.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
  EXPECT_GT(tm.tmAveCharWidth, 0);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);

  UseFont(Describe(30));
  tm = Metrics();
  EXPECT_EQ(tm.tmHeight, 30);
  EXPECT_EQ(Extent("x").cy, 30);
  char face[LF_FACESIZE] = {};
  // The returned length includes the terminator: five letters and one zero byte.
  EXPECT_EQ(GetTextFaceA(hdc_, LF_FACESIZE, face), 6);
  EXPECT_STREQ(face, "Arial");
}

TEST_F(TextTest, LogicalHeightsAreMappedToDevicePixels) {
  UseFont(Describe(-40));
  const SIZE device = Extent("Scaled text");
  UseFont(Describe(-20));
  // The mode has to be set before the extents, because in the default mode extents cannot be
  // changed. One logical unit then covers two pixels, so a height of -20 is drawn like the -40
  // measured before.
  SetMapMode(hdc_, MM_ANISOTROPIC);
  SetWindowExtEx(hdc_, 1, 1, nullptr);
  SetViewportExtEx(hdc_, 2, 2, nullptr);
  const SIZE logical = Extent("Scaled text");
  // Sizes are converted back to logical units with halves rounded up: 173 pixels become 87.
  EXPECT_EQ(logical.cx, (device.cx + 1) / 2);
  EXPECT_EQ(logical.cy, (device.cy + 1) / 2);
}

TEST_F(TextTest, GetObjectReturnsTheDescriptionUnchanged) {
  LOGFONTA lf = Describe(-17, PROOF_QUALITY, "Some Face");
  lf.lfItalic = 1;
  lf.lfPitchAndFamily = 0x36;
  // The name takes nine characters and its terminator sits at index 9, so the fill starts right
  // behind it. The comparison below covers these bytes too, so the description must be kept byte
  // for byte and not rebuilt from the name.
  std::memset(lf.lfFaceName + 10, 0x5A, LF_FACESIZE - 10);  // bytes after the terminator
  HFONT font = CreateFontIndirectA(&lf);
  LOGFONTA out;
  // The output is filled with another value first, so a byte that GetObjectA does not write would
  // show. The expected 60 is the structure's size: five 4-byte fields, eight single bytes and a
  // 32-byte name.
  std::memset(&out, 0xEE, sizeof out);
  EXPECT_EQ(GetObjectA(font, sizeof out, &out), 60);
  EXPECT_EQ(std::memcmp(&out, &lf, 60), 0);
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  DeleteObject(font);

  LOGFONTA gui{};
  ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui), 60);
  EXPECT_STREQ(gui.lfFaceName, "MS Shell Dlg");
  EXPECT_EQ(gui.lfHeight, -11);
  EXPECT_EQ(gui.lfWeight, FW_NORMAL);
  EXPECT_EQ(gui.lfCharSet, DEFAULT_CHARSET);
  LOGFONTA system{};
  EXPECT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof system, &system), 60);
}

TEST_F(TextTest, SelectedFontOutlivesItsDeletionUntilDeselected) {
  LOGFONTA lf = Describe(-30);
  HFONT big = CreateFontIndirectA(&lf);
  HGDIOBJ previous = SelectObject(hdc_, big);
  EXPECT_EQ(previous, font_);
  // Deleting a font that is still selected succeeds, but the context can go on drawing with it.
  // Selecting the previous font at the end gives up that last use, and the count in TearDown shows
  // whether the font is really gone.
  EXPECT_TRUE(DeleteObject(big));
  TextOutA(hdc_, 5, 5, "still drawn", 11);
  EXPECT_LT(InkBox().left, InkBox().right);
  SelectObject(hdc_, previous);
}

}  // namespace
