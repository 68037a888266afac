#include "platform/gdi/text_layout.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/gdi/text_constants.h"
#include "platform/win/gdi_constants.h"

namespace uao::gdi {
namespace {

struct Item {
  char32_t code;
  bool wide;  // A double-byte (or multi-byte) character: a break is allowed on either side.
  bool underline;
};

// Positions on a line add up in 64 bits and are held at the int range, so that a line of
// millions of characters cannot overflow.
int SaturatedSum(int64_t a, int64_t b) { return static_cast<int>(std::clamp<int64_t>(a + b, INT_MIN, INT_MAX)); }

// The characters of the text decoded a piece at a time. A character is only taken from a piece
// when its longest form (4 bytes) ends inside it, so it decodes as it would in the whole text.
class CharReader {
 public:
  CharReader(const char* text, size_t count) : text_(text), count_(count) {}

  bool Next(TextChar& out) {
    if (next_ == chars_.size()) {
      if (start_ >= count_) return false;
      constexpr size_t kPiece = size_t{64} << 10, kLongest = 4;
      const size_t length = std::min(kPiece, count_ - start_);
      chars_ = DecodeText(text_ + start_, length);
      if (start_ + length < count_) {
        while (chars_.size() > 1 && chars_.back().offset + kLongest > length) chars_.pop_back();
      }
      for (TextChar& c : chars_) c.offset += static_cast<uint32_t>(start_);
      start_ = chars_.back().offset + chars_.back().length;
      next_ = 0;
    }
    out = chars_[next_++];
    return true;
  }

 private:
  const char* text_;
  size_t count_;
  size_t start_ = 0;
  std::vector<TextChar> chars_;
  size_t next_ = 0;
};

// Applies '&' prefixes: "&&" is one '&', '&' before a character underlines it (not with
// DT_HIDEPREFIX), a '&' at the end is dropped.
class ItemReader {
 public:
  ItemReader(const char* text, size_t count, UINT format)
      : chars_(text, count), prefixes_((format & DT_NOPREFIX) == 0), hide_((format & DT_HIDEPREFIX) != 0) {}

  bool Next(Item& out) {
    TextChar c{};
    if (!chars_.Next(c)) return false;
    bool underline = false;
    if (prefixes_ && c.code == U'&') {
      if (!chars_.Next(c)) return false;
      underline = c.code != U'&' && !hide_;
    }
    out = Item{c.code, c.length > 1, underline};
    return true;
  }

 private:
  CharReader chars_;
  bool prefixes_;
  bool hide_;
};

bool IsBreak(const Item& item) { return item.code == U'\r' || item.code == U'\n'; }
bool IsSpace(const Item& item) { return item.code == U' '; }

// The items of one hard line, read as far as the line being laid out needs them; the items of
// lines already handed on are dropped.
class HardLine {
 public:
  HardLine(ItemReader& reader, bool single) : reader_(reader), single_(single) {}

  // Starts the next hard line; false after the last.
  bool Begin() {
    SkipRest();
    if (!more_) return false;
    items_.clear();
    ended_ = false;
    return true;
  }
  // Whether item j of the line exists, reading on to it.
  bool Has(size_t j) {
    while (items_.size() <= j && !ended_) Read();
    return j < items_.size();
  }
  const Item& operator[](size_t j) const { return items_[j]; }
  // Drops the items before j; indexes then count from j.
  void DropBefore(size_t j) { items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(j)); }
  // Reads past the rest of the line without keeping it.
  void SkipRest() {
    while (!ended_) {
      Read();
      items_.clear();
    }
  }

 private:
  void Read() {
    Item item{};
    const bool got = pending_ ? (item = *pending_, pending_.reset(), true) : reader_.Next(item);
    if (!got) {
      ended_ = true;
      more_ = false;
      return;
    }
    if (single_ || !IsBreak(item)) {
      items_.push_back(item);
      return;
    }
    // A line break ends the line, and another line follows; CR LF is one break.
    ended_ = true;
    Item after{};
    if (item.code == U'\r' && reader_.Next(after) && after.code != U'\n') pending_ = after;
  }

  ItemReader& reader_;
  bool single_;
  std::vector<Item> items_;
  std::optional<Item> pending_;
  bool ended_ = true;
  bool more_ = true;
};

class LineBuilder {
 public:
  LineBuilder(FontInstance& font, int tab_width) : font_(font), tab_width_(tab_width) {}

  int AdvanceAt(const Item& item, int64_t x) {
    if (item.code == U'\t' && tab_width_ > 0) return static_cast<int>((x / tab_width_ + 1) * tab_width_ - x);
    return CharAdvance(font_, item.code);
  }

  LaidLine Build(const HardLine& items, size_t begin, size_t end) {
    LaidLine line;
    line.chars.reserve(end - begin);
    int64_t x = 0;
    for (size_t i = begin; i < end; ++i) {
      const int advance = AdvanceAt(items[i], x);
      line.chars.push_back({items[i].code, SaturatedSum(x, 0), advance, items[i].underline});
      x += advance;
    }
    line.width = SaturatedSum(x, 0);
    return line;
  }

 private:
  FontInstance& font_;
  int tab_width_;
};

// Greedy wrapping of one hard line: a line breaks before a word that would cross the width,
// the spaces at the break belong to neither line. `emit` takes each line's [begin, end).
template <typename Emit>
void Wrap(HardLine& items, int width, bool break_words, LineBuilder& builder, Emit&& emit) {
  size_t start = 0;
  while (true) {
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t cut = kNone;
    size_t opportunity = start;
    int64_t x = 0;
    size_t j = start;
    for (; items.Has(j); ++j) {
      const Item& item = items[j];
      const int advance = builder.AdvanceAt(item, x);
      if (!IsSpace(item) && j > start) {
        const Item& prev = items[j - 1];
        if (IsSpace(prev) || item.wide || prev.wide) opportunity = j;
        if (x + advance > width) {
          if (opportunity > start) {
            cut = opportunity;
          } else if (break_words) {
            cut = j;
          }
          if (cut != kNone) break;
        }
      }
      x += advance;
    }
    if (cut == kNone) {
      emit(start, j);
      return;
    }
    size_t content_end = cut;
    while (content_end > start && IsSpace(items[content_end - 1])) --content_end;
    emit(start, content_end);
    start = cut;
    while (items.Has(start) && IsSpace(items[start])) ++start;
    if (!items.Has(start)) return;
    items.DropBefore(start);
    start = 0;
  }
}

}  // namespace

// Matches PaintLine, which skips the same codes.
int CharAdvance(FontInstance& font, char32_t code) { return code < 0x20 || code == 0x7F ? 0 : font.Advance(code); }

size_t LayoutText(const char* text, size_t count, FontInstance& font, UINT format, int wrap_width, int tab_chars,
                  const LineSink& sink) {
  if (text == nullptr || count == 0) return 0;
  ItemReader reader(text, count, format);
  HardLine line(reader, (format & DT_SINGLELINE) != 0);
  const int tab_width = (format & DT_EXPANDTABS) ? tab_chars * font.Metrics().aveCharWidth : 0;
  LineBuilder builder(font, tab_width);
  const bool wrap = (format & DT_WORDBREAK) != 0;
  const bool break_words = (format & DT_EDITCONTROL) != 0;

  size_t lines = 0;
  bool building = true;
  auto emit = [&](size_t begin, size_t end) {
    ++lines;
    if (building) building = sink(builder.Build(line, begin, end));
  };
  while (line.Begin()) {
    if (wrap && line.Has(0)) {
      Wrap(line, wrap_width, break_words, builder, emit);
    } else if (building) {
      size_t end = 0;
      while (line.Has(end)) ++end;
      emit(0, end);
    } else {
      // Past the lines wanted, an unwrapped line is one line whatever it holds.
      ++lines;
    }
  }
  return lines;
}

}  // namespace uao::gdi
