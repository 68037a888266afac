#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/support/alloc_failure.h"

namespace uao::gdi::test {
namespace {

using uao::testing::FailNewAbove;

// A canvas with a 16-pixel Arial, black on white.
class TextBound : public ::testing::Test {
 protected:
  void SetUp() override {
    LOGFONTA lf{};
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    font_ = CreateFontIndirectA(&lf);
    old_ = SelectObject(canvas_.Hdc(), font_);
    SetBkMode(canvas_.Hdc(), TRANSPARENT);
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas_.Hdc(), &tm);
    lineHeight_ = tm.tmHeight;
    SIZE ab{};
    GetTextExtentPoint32A(canvas_.Hdc(), "ab", 2, &ab);
    abWidth_ = ab.cx;
  }
  void TearDown() override {
    FailNewAbove(0);
    SelectObject(canvas_.Hdc(), old_);
    DeleteObject(font_);
  }

  Canvas canvas_{40, 24};
  HFONT font_ = nullptr;
  HGDIOBJ old_ = nullptr;
  int lineHeight_ = 0;
  int abWidth_ = 0;
};

// A text of millions of lines costs what its visible lines do, paints what its first lines
// paint alone, and still tells the height of every line. Two texts: hard lines "ab\n" (ending
// in a break, so an empty line follows the last), and one hard line of words "ab " wrapped at
// the width of "ab", one word a line.
TEST_F(TextBound, LinesBelowTheClipAreCountedNotLaidOut) {
  constexpr size_t kLines = 1 << 20;
  struct Case {
    std::string text;
    UINT format;
    size_t lines;
  };
  std::string hard, words;
  for (size_t i = 0; i < kLines; ++i) hard += "ab\n";
  for (size_t i = 0; i < kLines; ++i) words += "ab ";
  const Case cases[] = {{hard, DT_LEFT, kLines + 1}, {words, DT_WORDBREAK, kLines}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    RECT box{2, 1, 2 + abWidth_, 2000};
    Canvas alone(40, 24);
    HGDIOBJ old = SelectObject(alone.Hdc(), font_);
    SetBkMode(alone.Hdc(), TRANSPARENT);
    const std::string first = c.text.substr(0, 9);
    DrawTextA(alone.Hdc(), first.data(), static_cast<int>(first.size()), &box, c.format);
    SelectObject(alone.Hdc(), old);
    ASSERT_NE(alone.Picture().find('#'), std::string::npos);

    FillRect(canvas_.Hdc(), &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The text takes 3 MB; no allocation of the layout may come near that.
    FailNewAbove(1 << 20);
    const int height = DrawTextA(canvas_.Hdc(), c.text.data(), static_cast<int>(c.text.size()), &box, c.format);
    FailNewAbove(0);
    EXPECT_EQ(height, static_cast<int>(c.lines) * lineHeight_);
    EXPECT_EQ(canvas_.Picture(), alone.Picture());
  }
}

// Rectangles and origins at the ends of the coordinate range: sizes and positions saturate at
// the int range instead of overflowing, and text placed off the page leaves it blank.
TEST_F(TextBound, TextAtTheEndsOfTheRangeSaturates) {
  RECT far{INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX};
  EXPECT_EQ(DrawTextA(canvas_.Hdc(), "ab\ncd", 5, &far, DT_CALCRECT), 2 * lineHeight_);
  EXPECT_EQ(far.right, INT_MAX);
  EXPECT_EQ(far.bottom, INT_MAX);

  const std::string blank = canvas_.Picture();
  SetBkMode(canvas_.Hdc(), OPAQUE);
  SetBkColor(canvas_.Hdc(), kBlack);
  const RECT rects[] = {{INT_MIN, INT_MAX - 20, INT_MAX, INT_MAX},
                        {INT_MAX - 2, 0, INT_MAX, 24},
                        {INT_MIN, 0, INT_MIN + 2, 24},
                        {0, INT_MAX - 20, 40, INT_MAX}};
  const UINT formats[] = {DT_LEFT, DT_CENTER, DT_RIGHT | DT_WORDBREAK, DT_SINGLELINE | DT_VCENTER,
                          DT_SINGLELINE | DT_BOTTOM};
  for (const RECT& rect : rects) {
    for (UINT format : formats) {
      RECT r = rect;
      DrawTextA(canvas_.Hdc(), "ab\ncd ef\ngh\nij", 15, &r, format);
    }
  }
  SetTextAlign(canvas_.Hdc(), TA_LEFT);
  ExtTextOutA(canvas_.Hdc(), INT_MAX - 1, INT_MAX - 1, 0, nullptr, "abc", 3, nullptr);
  SetTextAlign(canvas_.Hdc(), TA_RIGHT | TA_BOTTOM);
  ExtTextOutA(canvas_.Hdc(), INT_MIN + 1, INT_MIN + 1, 0, nullptr, "abc", 3, nullptr);
  EXPECT_EQ(canvas_.Picture(), blank);
}

}  // namespace
}  // namespace uao::gdi::test
