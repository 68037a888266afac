/*
 * Splits decoded characters into lines and gives each character its pixel position from the start
 * of its line. LayoutText resolves the prefixes, cuts at line breaks unless DT_SINGLELINE is set,
 * and sends each piece through Wrap when DT_WORDBREAK is set. Wrap and Build take their advances
 * from the same LineBuilder, so a line comes out as wide as it was measured; aligning it is left
 * to the caller.
 */
#include "platform/gdi/text_layout.h"

#include "platform/gdi/text_constants.h"
#include "platform/win/gdi_constants.h"

namespace uao::gdi {
namespace {

struct Item {
  char32_t code;
  bool wide;  // A double-byte (or multi-byte) character: a break is allowed on either side.
  bool underline;
};

// Applies '&' prefixes: "&&" is one '&', '&' before a character underlines it (not with
// DT_HIDEPREFIX), a '&' at the end is dropped.
std::vector<Item> Prefixed(const std::vector<TextChar>& chars, UINT format) {
  std::vector<Item> items;
  items.reserve(chars.size());
  const bool prefixes = (format & DT_NOPREFIX) == 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    bool underline = false;
    if (prefixes && chars[i].code == U'&') {
      // Steps to the character after the '&', so the second of "&&" is not taken as a prefix
      // again.
      if (++i == chars.size()) break;
      underline = chars[i].code != U'&' && (format & DT_HIDEPREFIX) == 0;
    }
    items.push_back({chars[i].code, chars[i].length > 1, underline});
  }
  return items;
}

class LineBuilder {
 public:
  LineBuilder(FontInstance& font, int tab_width) : font_(font), tab_width_(tab_width) {}

  int AdvanceAt(const Item& item, int x) {
    // Moves to the next multiple of the tab width: with 40, a tab at x 50 advances 30, and one at
    // 40 advances a full 40. The result depends on x, so x must count from the start of the line.
    if (item.code == U'\t' && tab_width_ > 0) return (x / tab_width_ + 1) * tab_width_ - x;
    return CharAdvance(font_, item.code);
  }

  LaidLine Build(const std::vector<Item>& items, size_t begin, size_t end) {
    LaidLine line;
    line.chars.reserve(end - begin);
    int x = 0;
    for (size_t i = begin; i < end; ++i) {
      const int advance = AdvanceAt(items[i], x);
      line.chars.push_back({items[i].code, x, advance, items[i].underline});
      x += advance;
    }
    line.width = x;
    return line;
  }

 private:
  FontInstance& font_;
  int tab_width_;
};

bool IsSpace(const Item& item) { return item.code == U' '; }

// Greedy wrapping of one hard line [begin, end): a line breaks before a word that would cross
// the width, the spaces at the break belong to neither line.
void Wrap(const std::vector<Item>& items, size_t begin, size_t end, int width, bool break_words, LineBuilder& builder,
          std::vector<LaidLine>& lines) {
  size_t start = begin;
  while (true) {
    size_t cut = end;
    size_t opportunity = start;
    int x = 0;
    for (size_t j = start; j < end; ++j) {
      const Item& item = items[j];
      const int advance = builder.AdvanceAt(item, x);
      // Spaces never cause a break, and j > start leaves at least one character on each line, so
      // wrapping ends even at width 0.
      if (!IsSpace(item) && j > start) {
        const Item& prev = items[j - 1];
        // Noted before the width test, so the break can fall right before this item. At 8 pixels
        // each in a width of 30, "ab cd" overflows at 'c' and gives "ab" and "cd".
        if (IsSpace(prev) || item.wide || prev.wide) opportunity = j;
        if (x + advance > width) {
          if (opportunity > start) {
            cut = opportunity;
          } else if (break_words) {
            cut = j;
          }
          if (cut != end) break;
        }
      }
      x += advance;
    }
    size_t content_end = cut;
    // Trailing spaces are trimmed only at a wrap; those ending the hard line stay and count in its
    // width.
    if (cut != end) {
      while (content_end > start && IsSpace(items[content_end - 1])) --content_end;
    }
    lines.push_back(builder.Build(items, start, content_end));
    if (cut == end) return;
    start = cut;
    while (start < end && IsSpace(items[start])) ++start;
    if (start == end) return;
  }
}

}  // namespace

// Matches PaintLine, which skips the same codes.
int CharAdvance(FontInstance& font, char32_t code) { return code < 0x20 || code == 0x7F ? 0 : font.Advance(code); }

std::vector<LaidLine> LayoutText(const std::vector<TextChar>& chars, FontInstance& font, UINT format, int wrap_width,
                                 int tab_chars) {
  std::vector<LaidLine> lines;
  // No lines at all, so that an empty text measures 0 in height.
  if (chars.empty()) return lines;
  const std::vector<Item> items = Prefixed(chars, format);
  const int tab_width = (format & DT_EXPANDTABS) ? tab_chars * font.Metrics().aveCharWidth : 0;
  LineBuilder builder(font, tab_width);
  const bool wrap = (format & DT_WORDBREAK) != 0;
  const bool break_words = (format & DT_EDITCONTROL) != 0;

  auto add = [&](size_t begin, size_t end) {
    if (wrap && begin != end) {
      Wrap(items, begin, end, wrap_width, break_words, builder, lines);
    } else {
      lines.push_back(builder.Build(items, begin, end));
    }
  };

  // Line break characters stay in the line here with no width, and DT_WORDBREAK still wraps.
  if (format & DT_SINGLELINE) {
    add(0, items.size());
    return lines;
  }
  size_t begin = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const char32_t code = items[i].code;
    if (code != U'\r' && code != U'\n') continue;
    add(begin, i);
    // CR LF counts as one break, a lone CR or LF as one each.
    if (code == U'\r' && i + 1 < items.size() && items[i + 1].code == U'\n') ++i;
    begin = i + 1;
  }
  // Runs even when nothing follows the last break, so "a\n" gives two lines, the second empty.
  add(begin, items.size());
  return lines;
}

}  // namespace uao::gdi
