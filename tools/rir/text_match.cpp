/*
 * Finds a pattern in a text by comparing units, not bytes. Split turns both into a list of units,
 * case-folded and with blanks joined as the options ask, and records which character each unit
 * came from and which bytes that character covers. Find slides the pattern's units along the
 * text's and maps a hit back to byte offsets.
 */
#include "tools/rir/text_match.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <tuple>

#include "platform/afx/mbstring.h"
#include "platform/win/code_page.h"

namespace uao::rir {
namespace {

// Stands for a byte that is not part of a well-formed UTF-8 character: it matches only itself.
constexpr char32_t kStrayByte = 0x110000;

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One UTF-8 character at text[i]: its code point and length, a stray byte on its own.
std::pair<char32_t, size_t> DecodeUtf8(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return {lead, 1};
  size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
  // A character cut off by the end of the text yields its lead byte as a stray; decoding then
  // resumes at the next byte.
  if (length == 0 || text.size() - i < length) return {kStrayByte + lead, 1};
  // The mask keeps the lead byte's payload bits. E2 82 AC starts as 2, becomes 0x82 and ends as
  // 0x20AC.
  char32_t value = lead & (0x7Fu >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0u) != 0x80u) return {kStrayByte + lead, 1};
    value = (value << 6) | (next & 0x3Fu);
  }
  // Indexed by length, the smallest value that needs that many bytes. E0 80 80 gives 0, below
  // 0x800, and is rejected as overlong.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return {kStrayByte + lead, 1};
  }
  return {value, length};
}

// Full case folding (ß and ẞ fold to "ss"), one code point at a time.
void FoldUnicode(char32_t c, std::u32string& out) {
  UChar source[2];
  int32_t sourceLength = 0;
  // The macro does not check its input; the caller keeps stray bytes, which lie above the Unicode
  // range, away from here.
  U16_APPEND_UNSAFE(source, sourceLength, static_cast<UChar32>(c));
  UChar folded[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_strFoldCase(folded, 8, source, sourceLength, U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status)) {
    out.push_back(c);
    return;
  }
  // U16_NEXT advances i itself, by two for a surrogate pair.
  for (int32_t i = 0; i < length;) {
    UChar32 unit = 0;
    U16_NEXT(folded, i, length, unit);
    out.push_back(static_cast<char32_t>(unit));
  }
}

}  // namespace

TextMatcher::TextMatcher(std::string_view pattern, UINT codePage, const MatchOptions& options)
    : codePage_(codePage), options_(options) {
  std::vector<Char> chars;
  std::vector<size_t> charOfUnit;
  // Split reads codePage_ and options_, which the initializer list has set by now. Only the
  // pattern's units are kept.
  Split(pattern, chars, pattern_, charOfUnit);
}

void TextMatcher::Split(std::string_view text, std::vector<Char>& chars, std::vector<Unit>& units,
                        std::vector<size_t>& charOfUnit) const {
  std::u32string folded;
  for (size_t i = 0; i < text.size();) {
    char32_t code = 0;
    size_t size = 1;
    if (codePage_ == CP_UTF8) {
      std::tie(code, size) = DecodeUtf8(text, i);
    } else {
      size = uao::afx::mbcs::CharSize(text, i);
      // A double-byte character becomes one code, lead byte first: 0x81 0x40 gives 0x8140.
      code = size == 2 ? static_cast<unsigned char>(text[i]) * 256u + static_cast<unsigned char>(text[i + 1])
                       : static_cast<unsigned char>(text[i]);
    }
    if (options_.ignoreLineBreaks && IsBlank(code)) {
      // A run of blanks is one space character.
      size_t end = i;
      while (end < text.size() && IsBlank(static_cast<unsigned char>(text[end]))) ++end;
      // The character covers the whole run, so "red fox" found in "red\r\nfox" spans bytes 0 to 8.
      chars.push_back({i, end});
      units.push_back({' ', true, true});
      charOfUnit.push_back(chars.size() - 1);
      i = end;
      continue;
    }
    folded.clear();
    // Under UTF-8 every character folds; in the other code pages only single-byte ones do.
    if (options_.ignoreCase && codePage_ == CP_UTF8 && code < kStrayByte) {
      FoldUnicode(code, folded);
    } else if (options_.ignoreCase && codePage_ != CP_UTF8 && size == 1) {
      char byte = text[i];
      uao::afx::mbcs::MakeUpper(&byte, 1);
      folded.push_back(static_cast<unsigned char>(byte));
    } else {
      folded.push_back(code);
    }
    chars.push_back({i, i + size});
    // One character can give several units. A folded "ß" gives two units of "s", the first marked
    // as its start and the second as its end, both pointing to the same character.
    for (size_t k = 0; k < folded.size(); ++k) {
      units.push_back({folded[k], k == 0, k + 1 == folded.size()});
      charOfUnit.push_back(chars.size() - 1);
    }
    i += size;
  }
}

std::optional<TextMatch> TextMatcher::Find(std::string_view text) const {
  std::vector<Char> chars;
  std::vector<Unit> units;
  std::vector<size_t> charOfUnit;
  Split(text, chars, units, charOfUnit);
  // Characters cover the text without gaps, so a character's start is its predecessor's end.
  auto startOf = [&](size_t charIndex) { return charIndex < chars.size() ? chars[charIndex].begin : text.size(); };
  // Takes character indexes, endChar exclusive. The min keeps the subtraction from wrapping: with
  // firstChar 2 and 5 characters of context, the context starts at character 0.
  auto matchAt = [&](size_t firstChar, size_t endChar) {
    return TextMatch{startOf(firstChar - std::min(firstChar, options_.contextChars)), startOf(firstChar),
                     startOf(endChar), startOf(std::min(chars.size(), endChar + options_.contextChars))};
  };
  // An empty pattern matches with zero length at the start of any text, even an empty one.
  if (pattern_.empty()) return matchAt(0, 0);
  if (units.size() < pattern_.size()) return std::nullopt;
  for (size_t start = 0; start + pattern_.size() <= units.size(); ++start) {
    if (!units[start].startsChar) continue;
    const size_t last = start + pattern_.size() - 1;
    // With the test above, this keeps a match from splitting a character: ignoring case under
    // UTF-8, "ss" matches "ß" but "s" alone does not.
    if (!units[last].endsChar) continue;
    bool same = true;
    for (size_t k = 0; k < pattern_.size() && same; ++k) same = units[start + k].code == pattern_[k].code;
    if (!same) continue;
    return matchAt(charOfUnit[start], charOfUnit[last] + 1);
  }
  return std::nullopt;
}

}  // namespace uao::rir
