// The text of an edit control and its lines.
//
// Text is bytes in the ANSI code page; a double-byte character (or a UTF-8 sequence under
// code page 65001) is one character, and no position ever falls inside one. Lines end at
// CR LF (hard breaks) and, when wrapping, after the last blank that lets a line fit the
// wrap width (soft breaks; a word wider than the line is broken between characters).
// Blanks at a soft break stay at the end of their line.
//
// The layout is greedy, so a line depends only on the text from its start onwards: after
// an edit only the lines from just before the change until the first line start that agrees
// with the old layout are measured again, which keeps the cost of typing independent of the
// length of the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace uao::user::controls {

// What the layout needs to know of the font.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // Width in pixels of a run of text without line breaks.
  virtual int Width(std::string_view run) = 0;
  // How many bytes of the run, in whole characters, fit within maxWidth pixels.
  virtual size_t Fit(std::string_view run, int maxWidth) = 0;
};

struct EditLine {
  int start = 0;
  int length = 0;       // Bytes shown on the line, without the line break.
  int breakLength = 0;  // 2 when CR LF ends the line, else 0.
  int reach = 0;        // The last byte the line's layout depended on.
  int End() const { return start + length; }
};

// Bytes of the character that starts at text[pos] (1 at the end of a truncated pair).
int CharLengthAt(std::string_view text, size_t pos);

class EditText {
 public:
  EditText() { lines_.push_back({}); }

  const std::string& Text() const { return text_; }
  int Length() const { return static_cast<int>(text_.size()); }

  // A wrap width of 0 or less lays out without wrapping. False when the lines stay as they
  // were: a wider wrap keeps every line of a text that no width broke.
  bool SetWrapWidth(int width, TextMeasure& measure);
  int WrapWidth() const { return wrap_; }

  void SetText(std::string_view text, TextMeasure& measure);
  // The lines an edit laid out anew: [first, last) in the new numbering; when the number of
  // lines changed, every line from first on has moved.
  struct Change {
    int first = 0;
    int last = 0;
    bool linesMoved = false;
  };
  // Replaces the bytes [start, end) (whole characters) by insert and lays out again.
  Change Replace(int start, int end, std::string_view insert, TextMeasure& measure);
  // Lays every line out again, for a change of font.
  void Relayout(TextMeasure& measure);

  // There is always at least one line.
  int LineCount() const { return static_cast<int>(lines_.size()); }
  const EditLine& Line(int index) const { return lines_[static_cast<size_t>(index)]; }
  std::string_view LineText(int index) const;
  // The line that holds a position; a position at a soft break belongs to the next line.
  int LineFromChar(int pos) const;

  // Character steps; positions are clamped to the text and never split a character.
  int NextChar(int pos) const;
  int PrevChar(int pos) const;
  // The start of the character that holds pos.
  int SnapToChar(int pos) const;
  // Word steps for Ctrl+arrows and double clicks: a word is a run of non-blank bytes.
  int NextWord(int pos) const;
  int PrevWord(int pos) const;
  // The word (or run of blanks) around pos, as [first, second).
  std::pair<int, int> WordAt(int pos) const;

 private:
  // The line that starts at `start` in the paragraph ending at paragraphEnd, and the start of
  // the line after it.
  struct Laid {
    EditLine line;
    int next;
  };
  Laid LayLine(int start, int paragraphEnd, TextMeasure& measure) const;
  // How many bytes past its start a line is measured on.
  int LookAhead() const;

  std::string text_;
  std::vector<EditLine> lines_;
  int wrap_ = 0;
};

}  // namespace uao::user::controls
