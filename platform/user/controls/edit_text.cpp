#include "platform/user/controls/edit_text.h"

#include <algorithm>

#include "platform/win/code_page.h"

namespace uao::user::controls {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsCrLf(std::string_view text, size_t pos) {
  return pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n';
}

int Utf8Length(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  // A sequence cut short or broken counts byte by byte, as the decoder shows it.
  for (int k = 1; k < length; ++k) {
    if (pos + static_cast<size_t>(k) >= text.size() ||
        (static_cast<unsigned char>(text[pos + static_cast<size_t>(k)]) & 0xC0) != 0x80) {
      return 1;
    }
  }
  return length;
}

}  // namespace

int CharLengthAt(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  if (GetACP() == CP_UTF8) return Utf8Length(text, pos);
  if (IsDBCSLeadByte(static_cast<BYTE>(text[pos])) && pos + 1 < text.size()) return 2;
  return 1;
}

std::string_view EditText::LineText(int index) const {
  const EditLine& line = Line(index);
  return std::string_view(text_).substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
}

int EditText::LineFromChar(int pos) const {
  const auto it =
      std::upper_bound(lines_.begin(), lines_.end(), pos, [](int p, const EditLine& line) { return p < line.start; });
  return it == lines_.begin() ? 0 : static_cast<int>(it - lines_.begin()) - 1;
}

int EditText::LookAhead() const { return wrap_ > 0 ? 2 * wrap_ + 8 : 0; }

EditText::Laid EditText::LayLine(int start, int paragraphEnd, TextMeasure& measure) const {
  const int rest = paragraphEnd - start;
  // A line that takes the rest of its paragraph depends on where the paragraph ends.
  const Laid whole{{start, rest, 0, paragraphEnd}, paragraphEnd};
  if (wrap_ <= 0 || rest == 0) return whole;
  // Every character is at least a pixel wide, so a run of LookAhead() bytes is wider than the line.
  const std::string_view run =
      std::string_view(text_).substr(static_cast<size_t>(start), static_cast<size_t>(std::min(rest, LookAhead())));
  const auto fit = static_cast<int>(measure.Fit(run, wrap_));
  if (fit >= rest) return whole;
  if (fit >= static_cast<int>(run.size())) return {{start, fit, 0, start + fit}, start + fit};
  // The fit depends on the character after it, the one that did not fit.
  const int stop = start + fit;
  const int reach = stop + CharLengthAt(text_, static_cast<size_t>(stop)) - 1;
  if (IsBlank(run[static_cast<size_t>(fit)])) {
    int end = start + fit;
    while (end < paragraphEnd && IsBlank(text_[static_cast<size_t>(end)])) ++end;
    return {{start, end - start, 0, std::max(reach, end)}, end};
  }
  // Trail bytes are never blanks, so a blank found byte by byte ends a character.
  for (int i = fit; i > 0; --i) {
    if (IsBlank(run[static_cast<size_t>(i - 1)])) return {{start, i, 0, reach}, start + i};
  }
  const int length = fit > 0 ? fit : CharLengthAt(text_, static_cast<size_t>(start));
  return {{start, length, 0, reach}, start + length};
}

bool EditText::SetWrapWidth(int width, TextMeasure& measure) {
  const int wrap = std::max(width, 0);
  if (wrap == wrap_) return false;
  const bool wider = wrap_ > 0 && (wrap == 0 || wrap > wrap_);
  const bool softBreaks =
      std::any_of(lines_.begin(), lines_.end() - 1, [](const EditLine& l) { return l.breakLength == 0; });
  wrap_ = wrap;
  if (wider && !softBreaks) return false;
  Relayout(measure);
  return true;
}

void EditText::SetText(std::string_view text, TextMeasure& measure) {
  text_.assign(text);
  Relayout(measure);
}

void EditText::Relayout(TextMeasure& measure) {
  lines_.clear();
  int pos = 0;
  const int size = Length();
  for (;;) {
    const size_t found = text_.find("\r\n", static_cast<size_t>(pos));
    const int paragraphEnd = found == std::string::npos ? size : static_cast<int>(found);
    do {
      const Laid laid = LayLine(pos, paragraphEnd, measure);
      lines_.push_back(laid.line);
      pos = laid.next;
    } while (pos < paragraphEnd);
    if (paragraphEnd == size) break;
    lines_.back().breakLength = 2;
    pos = paragraphEnd + 2;
  }
}

EditText::Change EditText::Replace(int start, int end, std::string_view insert, TextMeasure& measure) {
  start = std::clamp(start, 0, Length());
  end = std::clamp(end, start, Length());
  const int delta = static_cast<int>(insert.size()) - (end - start);

  // The first line whose layout may change: the line of the edit, or an earlier line whose
  // layout depended on the bytes that change.
  const auto first = static_cast<size_t>([&] {
    int line = LineFromChar(start);
    while (line > 0 && lines_[static_cast<size_t>(line) - 1].reach >= start) --line;
    return line;
  }());
  text_.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert);

  // The lines from `first` are laid out again until one starts where an old line started
  // (shifted by the edit) past the edit: that line and all after it are laid out as before.
  // The old lines stay in place until the new ones are spliced in.
  const int size = Length();
  const int changedEnd = start + static_cast<int>(insert.size());
  std::vector<EditLine> laid;
  size_t resume = lines_.size();
  int pos = lines_[first].start;
  size_t oldIndex = first;
  bool done = false;
  while (!done) {
    const size_t found = text_.find("\r\n", static_cast<size_t>(pos));
    const int paragraphEnd = found == std::string::npos ? size : static_cast<int>(found);
    do {
      if (pos >= changedEnd) {
        while (oldIndex < lines_.size() && lines_[oldIndex].start < pos - delta) ++oldIndex;
        if (oldIndex < lines_.size() && lines_[oldIndex].start == pos - delta) {
          resume = oldIndex;
          done = true;
          break;
        }
      }
      const Laid line = LayLine(pos, paragraphEnd, measure);
      laid.push_back(line.line);
      pos = line.next;
    } while (pos < paragraphEnd);
    if (done || paragraphEnd == size) break;
    laid.back().breakLength = 2;
    pos = paragraphEnd + 2;
  }
  for (size_t i = resume; i < lines_.size(); ++i) {
    lines_[i].start += delta;
    lines_[i].reach += delta;
  }
  const bool moved = laid.size() != resume - first;
  lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(first), lines_.begin() + static_cast<ptrdiff_t>(resume));
  lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(first), laid.begin(), laid.end());
  return Change{static_cast<int>(first), static_cast<int>(first + laid.size()), moved};
}

int EditText::SnapToChar(int pos) const {
  pos = std::clamp(pos, 0, Length());
  if (pos == Length()) return pos;
  const int lineStart = Line(LineFromChar(pos)).start;
  int p = lineStart;
  for (;;) {
    const int step = IsCrLf(text_, static_cast<size_t>(p)) ? 2 : CharLengthAt(text_, static_cast<size_t>(p));
    if (p + step > pos) return p;
    p += step;
  }
}

int EditText::NextChar(int pos) const {
  pos = SnapToChar(pos);
  if (pos >= Length()) return Length();
  if (IsCrLf(text_, static_cast<size_t>(pos))) return pos + 2;
  return pos + CharLengthAt(text_, static_cast<size_t>(pos));
}

int EditText::PrevChar(int pos) const {
  pos = SnapToChar(pos);
  if (pos <= 0) return 0;
  return SnapToChar(pos - 1);
}

int EditText::NextWord(int pos) const {
  pos = SnapToChar(pos);
  const int size = Length();
  while (pos < size && !IsBlank(text_[static_cast<size_t>(pos)])) ++pos;
  while (pos < size && IsBlank(text_[static_cast<size_t>(pos)])) ++pos;
  return pos;
}

int EditText::PrevWord(int pos) const {
  pos = SnapToChar(pos);
  while (pos > 0 && IsBlank(text_[static_cast<size_t>(pos) - 1])) --pos;
  while (pos > 0 && !IsBlank(text_[static_cast<size_t>(pos) - 1])) --pos;
  return pos;
}

std::pair<int, int> EditText::WordAt(int pos) const {
  pos = SnapToChar(pos);
  const int size = Length();
  if (pos == size && pos > 0) pos = PrevChar(pos);
  if (size == 0) return {0, 0};
  const bool blank = IsBlank(text_[static_cast<size_t>(pos)]);
  int first = pos;
  int last = pos;
  while (first > 0 && IsBlank(text_[static_cast<size_t>(first) - 1]) == blank) --first;
  while (last < size && IsBlank(text_[static_cast<size_t>(last)]) == blank) ++last;
  return {first, last};
}

}  // namespace uao::user::controls
