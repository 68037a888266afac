#include "editor/text_extent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using uao::editor::TextExtent;

// Seven pixels a byte, so that each line's width shows which bytes it was measured on.
int Width(std::string_view line) { return 7 * static_cast<int>(line.size()); }

// The size worked out from scratch: the longest line between CR LF breaks, lines times 10.
SIZE Direct(std::string_view text) {
  if (text.empty()) return SIZE{0, 0};
  int widest = 0;
  int lines = 0;
  for (size_t start = 0;; ++lines) {
    const size_t end = text.find("\r\n", start);
    widest = std::max(widest, Width(text.substr(start, end == text.npos ? text.npos : end - start)));
    if (end == text.npos) break;
    start = end + 2;
  }
  return SIZE{widest, (lines + 1) * 10};
}

TEST(TextExtentTest, FollowsEveryChangeAndMeasuresOnlyTheLinesItTouched) {
  // Each text follows the one before it, as typing, deleting and setting text make them.
  const std::vector<std::string> texts = {"",
                                          "a",
                                          "ab",
                                          "ab\r\n",
                                          "ab\r\nc",
                                          "ab\r\ncdefgh",
                                          "abX\r\ncdefgh",
                                          "ab\r\ncdefgh",
                                          "abcdefgh",
                                          "abcd\r\nefgh",
                                          "ab\rx\ncd",
                                          "ab\r\n\r\n\r\nq",
                                          "ab\r\n\r\nq",
                                          "ab\r\n\r\nq\r\n",
                                          "z",
                                          "longer line\r\nb\r\nc",
                                          "longer line\r\nbb\r\nc",
                                          "\r\n",
                                          ""};
  TextExtent extent;
  int measured = 0;
  const auto count = [&measured](std::string_view line) {
    ++measured;
    return Width(line);
  };
  for (const std::string& text : texts) {
    const SIZE got = extent.Of(text, 10, count);
    const SIZE want = Direct(text);
    EXPECT_EQ(got.cx, want.cx) << text;
    EXPECT_EQ(got.cy, want.cy) << text;
  }

  // A character typed in the middle line of a long text measures that line alone.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "a line of text\r\n";
  extent.Of(text, 10, count);
  text.insert(20 * 16 + 3, "x");
  measured = 0;
  EXPECT_EQ(extent.Of(text, 10, count).cy, 41 * 10);
  EXPECT_EQ(measured, 1);
  // The same text again measures nothing; a new font measures all.
  measured = 0;
  extent.Of(text, 10, count);
  EXPECT_EQ(measured, 0);
  extent.Clear();
  extent.Of(text, 10, count);
  EXPECT_EQ(measured, 41);
}

}  // namespace
