/*
 * Checks a text store that splits its bytes into laid-out lines and steps through them by
 * character and by word, without a window or a font. A fake measure gives every byte the same
 * width, so the expected wraps can be worked out by hand. The wrapping tests set the wrap width
 * and then the text, and compare the resulting lines. Two further tests cover the layout after an
 * edit: one compares it with a full layout, the other counts the calls to the measure.
 */
#include "platform/user/controls/edit_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/win/code_page.h"

namespace {

using uao::user::controls::CharLengthAt;
using uao::user::controls::EditLine;
using uao::user::controls::EditText;
using uao::user::controls::TextMeasure;

// Every character is 10 pixels wide, a double-byte character 20.
class FixedMeasure final : public TextMeasure {
 public:
  // Walks by whole characters, so the width comes to 10 pixels for each byte of the run.
  int Width(std::string_view run) override {
    int width = 0;
    for (size_t i = 0; i < run.size();) {
      const int length = CharLengthAt(run, i);
      width += 10 * length;
      i += static_cast<size_t>(length);
    }
    return width;
  }
  // Returns how many bytes fit, stopping before a character that would cross the edge: two
  // double-byte characters at 30 pixels give 2, because the second would reach 40.
  size_t Fit(std::string_view run, int maxWidth) override {
    // TypingCostDoesNotGrowWithTheText reads this count to see how much was measured again.
    ++calls;
    size_t fit = 0;
    int width = 0;
    while (fit < run.size()) {
      const int length = CharLengthAt(run, fit);
      if (width + 10 * length > maxWidth) break;
      width += 10 * length;
      fit += static_cast<size_t>(length);
    }
    return fit;
  }
  int calls = 0;
};

// Sets the ANSI code page for one test. The destructor goes back to 1252, not to the page set
// before, so scopes must not be nested.
struct CodePage {
  explicit CodePage(UINT cp) { uao::win::SetAnsiCodePage(cp); }
  ~CodePage() { uao::win::SetAnsiCodePage(1252); }
};

std::vector<std::string> Lines(const EditText& text) {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(text.LineCount()));
  for (int i = 0; i < text.LineCount(); ++i) out.emplace_back(text.LineText(i));
  return out;
}

using Strings = std::vector<std::string>;

// A wrap of 0 turns wrapping off and leaves only the CR LF breaks.
struct LayoutCase {
  const char* text;
  int wrap;
  Strings lines;
};

class EditLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(EditLayoutTest, LinesFollowBreaksAndWrapping) {
  const LayoutCase& c = GetParam();
  FixedMeasure measure;
  EditText text;
  text.SetWrapWidth(c.wrap, measure);
  text.SetText(c.text, measure);
  EXPECT_EQ(Lines(text), c.lines);
}

// At 50 pixels five characters fit. "quick" fills the line exactly and its blank hangs beyond the
// edge, while "the " ends early because the next word does not fit whole. "abcdefgh" has no blank
// to break at, so it is cut after every three characters at 30.
INSTANTIATE_TEST_SUITE_P(Cases, EditLayoutTest,
                         ::testing::Values(LayoutCase{"", 0, {""}}, LayoutCase{"ab\r\ncd\r\n", 0, {"ab", "cd", ""}},
                                           // A lone CR or LF is text, not a break.
                                           LayoutCase{"a\rb\nc", 0, {"a\rb\nc"}},
                                           // Blanks at a break hang at the end of their line.
                                           LayoutCase{"the quick brown fox", 50, {"the ", "quick ", "brown ", "fox"}},
                                           LayoutCase{"abcdefgh", 30, {"abc", "def", "gh"}},
                                           LayoutCase{"ab   cd", 30, {"ab   ", "cd"}},
                                           LayoutCase{"one two\r\nsix", 40, {"one ", "two", "six"}},
                                           LayoutCase{"abc", 0, {"abc"}}));

TEST(EditTextTest, HardBreaksCarryTheirLength) {
  FixedMeasure measure;
  EditText text;
  text.SetText("ab\r\ncd", measure);
  ASSERT_EQ(text.LineCount(), 2);
  EXPECT_EQ(text.Line(0).start, 0);
  EXPECT_EQ(text.Line(0).breakLength, 2);
  // Two characters and the two bytes of the break come before the second line.
  EXPECT_EQ(text.Line(1).start, 4);
  EXPECT_EQ(text.Line(1).breakLength, 0);
  // The CR and LF belong to the first line, the position after them to the second.
  EXPECT_EQ(text.LineFromChar(2), 0);
  EXPECT_EQ(text.LineFromChar(3), 0);
  EXPECT_EQ(text.LineFromChar(4), 1);
}

TEST(EditTextTest, PositionAtSoftBreakBelongsToNextLine) {
  FixedMeasure measure;
  EditText text;
  text.SetWrapWidth(30, measure);
  text.SetText("abcdef", measure);
  EXPECT_EQ(text.LineFromChar(2), 0);
  // A soft break has no bytes of its own, so 3 is both the end of "abc" and the start of "def";
  // the later line wins.
  EXPECT_EQ(text.LineFromChar(3), 1);
}

TEST(EditTextTest, CrLfIsOneStep) {
  FixedMeasure measure;
  EditText text;
  text.SetText("a\r\nb", measure);
  EXPECT_EQ(text.NextChar(1), 3);
  EXPECT_EQ(text.PrevChar(3), 1);
  // Position 2 lies between CR and LF and moves back to the CR, so an edit cannot split the pair.
  EXPECT_EQ(text.SnapToChar(2), 1);
}

TEST(EditTextTest, DoubleByteCharactersAreNeverSplit) {
  CodePage cp(932);
  FixedMeasure measure;
  EditText text;
  // "a", then two double-byte characters, then "b".
  text.SetText(
      "a\x82\xa0\x82\xa2"
      "b",
      measure);
  // "a" is at 0, the pairs are at 1 and 3, and "b" is at 5.
  EXPECT_EQ(text.NextChar(1), 3);
  EXPECT_EQ(text.NextChar(3), 5);
  EXPECT_EQ(text.PrevChar(5), 3);
  EXPECT_EQ(text.PrevChar(3), 1);
  EXPECT_EQ(text.SnapToChar(2), 1);
  EXPECT_EQ(text.SnapToChar(4), 3);
  // A trail byte that looks like a lead byte does not mislead the steps: 0x82 0x82 is one
  // character followed by "c".
  text.SetText(
      "\x82\x82"
      "c",
      measure);
  EXPECT_EQ(text.NextChar(0), 2);
  // "c" is also a valid trail byte in this code page, so the bytes just before position 3 could be
  // read as a pair. The right answer depends on where the characters before them start.
  EXPECT_EQ(text.PrevChar(3), 2);
  // Wrapping at 30 pixels keeps the 20-pixel characters whole.
  text.SetWrapWidth(30, measure);
  text.SetText("\x82\xa0\x82\xa2\x82\xa4", measure);
  // Two characters need 40 pixels, so each line holds one and leaves 10 unused.
  EXPECT_EQ(Lines(text), (Strings{"\x82\xa0", "\x82\xa2", "\x82\xa4"}));
}

TEST(EditTextTest, Utf8SequencesAreOneCharacter) {
  CodePage cp(CP_UTF8);
  FixedMeasure measure;
  EditText text;
  text.SetText("a\xc3\xa9\xe2\x82\xac", measure);  // a, e acute, euro sign
  EXPECT_EQ(text.NextChar(1), 3);
  EXPECT_EQ(text.NextChar(3), 6);
  // The euro sign takes three bytes, 3 to 5, and a step back from 6 or a snap from 5 lands on its
  // first.
  EXPECT_EQ(text.PrevChar(6), 3);
  EXPECT_EQ(text.SnapToChar(5), 3);
}

TEST(EditTextTest, WordSteps) {
  FixedMeasure measure;
  EditText text;
  text.SetText("one  two\r\nthree", measure);
  EXPECT_EQ(text.NextWord(0), 5);
  // The step from "two" passes over the CR LF and lands on "three" at 10.
  EXPECT_EQ(text.NextWord(5), 10);
  EXPECT_EQ(text.PrevWord(10), 5);
  EXPECT_EQ(text.PrevWord(5), 0);
  EXPECT_EQ(text.WordAt(6), (std::pair<int, int>{5, 8}));
  // On a blank the result is the run of blanks, 3 to 5; at the end of the text it is the last
  // word.
  EXPECT_EQ(text.WordAt(3), (std::pair<int, int>{3, 5}));
  EXPECT_EQ(text.WordAt(15), (std::pair<int, int>{10, 15}));
}

// Incremental layout after an edit must give exactly the lines of a full layout.
TEST(EditTextTest, EditsLayOutAsAFreshText) {
  // The fixed seed repeats the same edits on each run, so a reported step can be reproduced.
  std::mt19937 random(7);
  // CR and LF can be drawn separately, so edits also join and split hard breaks.
  const std::string alphabet = "ab c\r\n  defgh";
  for (int wrap : {0, 30, 45, 80}) {
    FixedMeasure measure;
    EditText text;
    text.SetWrapWidth(wrap, measure);
    text.SetText("the quick brown fox\r\njumps over the lazy dog", measure);
    for (int step = 0; step < 400; ++step) {
      const int length = text.Length();
      // The end of the text is a valid position, hence the + 1. Snapping keeps both ends out of
      // the middle of a CR LF.
      const int start = text.SnapToChar(static_cast<int>(random() % static_cast<unsigned>(length + 1)));
      const int end = text.SnapToChar(std::min(length, start + static_cast<int>(random() % 6)));
      std::string insert;
      for (unsigned n = random() % 5; n > 0; --n) insert += alphabet[random() % alphabet.size()];
      text.Replace(start, end, insert, measure);

      // The reference lays out the same text from nothing, at the same width.
      EditText fresh;
      fresh.SetWrapWidth(wrap, measure);
      fresh.SetText(text.Text(), measure);
      ASSERT_EQ(text.LineCount(), fresh.LineCount()) << "wrap " << wrap << " step " << step;
      for (int i = 0; i < text.LineCount(); ++i) {
        const EditLine& a = text.Line(i);
        const EditLine& b = fresh.Line(i);
        ASSERT_TRUE(a.start == b.start && a.length == b.length && a.breakLength == b.breakLength)
            << "wrap " << wrap << " step " << step << " line " << i;
      }
    }
  }
}

// Typing at the end of a long wrapped paragraph measures only the last lines again.
TEST(EditTextTest, TypingCostDoesNotGrowWithTheText) {
  FixedMeasure measure;
  EditText text;
  text.SetWrapWidth(200, measure);
  std::string words;
  for (int i = 0; i < 2000; ++i) words += "word ";
  text.SetText(words, measure);
  // The full layout above has made calls of its own; only those of the edit are to count.
  measure.calls = 0;
  text.Replace(text.Length(), text.Length(), "x", measure);
  // Four words fit in 200 pixels, so the 2000 words make about 500 lines. Measuring them all again
  // would go far beyond this bound.
  EXPECT_LE(measure.calls, 4);
}

}  // namespace
