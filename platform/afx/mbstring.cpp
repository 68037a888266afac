/*
 * Implements multi-byte comparison, case mapping and searching by stepping through text one
 * character at a time. CharSize decides each step from the current code page, and the other range
 * functions build on it, so a trail byte is not mistaken for a character of its own. The _mbs
 * functions wrap NUL-terminated strings in views and delegate to the range versions, which also
 * accept embedded NULs.
 */
#include "platform/afx/mbstring.h"

#include <cstring>

#include "platform/win/code_page.h"

namespace {

using uao::afx::mbcs::CharSize;

constexpr UINT kWesternCodePage = 1252;

// Windows 1252 keeps four letter pairs outside the Latin-1 block: Š/š, Œ/œ, Ž/ž and Ÿ/ÿ.
unsigned char UpperByte(unsigned char c, bool western) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (!western) return c;
  // Upper and lower case lie 0x20 apart here, as 0xE9 and 0xC9 do. 0xF7 is the division sign, not
  // a letter, and is left out.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A:
    case 0x9C:
    case 0x9E:
      return static_cast<unsigned char>(c - 0x10);
    // Subtracting 0x20 would give 0xDF, which is another letter, so this pair is mapped by hand.
    case 0xFF:
      return 0x9F;
    default:
      return c;
  }
}

unsigned char LowerByte(unsigned char c, bool western) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (!western) return c;
  // 0xD7 is the multiplication sign and has no lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
      return static_cast<unsigned char>(c + 0x10);
    case 0x9F:
      return 0xFF;
    default:
      return c;
  }
}

// Map is a template argument, so both directions share one loop. The text is changed in place and
// keeps its length.
template <unsigned char (*Map)(unsigned char, bool)>
void MapCase(char* text, size_t length) {
  const bool western = GetACP() == kWesternCodePage;
  const std::string_view view(text, length);
  for (size_t i = 0; i < length;) {
    const size_t size = CharSize(view, i);
    // Double-byte characters are stepped over whole, which leaves their trail bytes intact.
    if (size == 1) text[i] = static_cast<char>(Map(static_cast<unsigned char>(text[i]), western));
    i += size;
  }
}

// A lead byte 0x81 with trail 0x40 gives 129 * 256 + 64 = 33088, above any single-byte code.
unsigned Code(std::string_view text, size_t i, size_t size) {
  const auto lead = static_cast<unsigned char>(text[i]);
  return size == 2 ? lead * 256u + static_cast<unsigned char>(text[i + 1]) : lead;
}

std::string_view View(const unsigned char* s) {
  return {reinterpret_cast<const char*>(s), std::strlen(reinterpret_cast<const char*>(s))};
}

}  // namespace

namespace uao::afx::mbcs {

size_t CharSize(std::string_view text, size_t i) {
  // A lead byte at the very end counts as one byte, so callers do not read past the text.
  return i + 1 < text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[i])) ? 2 : 1;
}

int Compare(std::string_view a, std::string_view b, bool ignoreCase) {
  const bool western = GetACP() == kWesternCodePage;
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const size_t sa = CharSize(a, i);
    const size_t sb = CharSize(b, j);
    unsigned ca = Code(a, i, sa);
    unsigned cb = Code(b, j, sb);
    if (ignoreCase) {
      // Both sides are folded to upper case, which affects order too: '_' (0x5F) sorts after 'a',
      // folded to 0x41, but before it when case counts.
      if (sa == 1) ca = UpperByte(static_cast<unsigned char>(ca), western);
      if (sb == 1) cb = UpperByte(static_cast<unsigned char>(cb), western);
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    i += sa;
    j += sb;
  }
  // All compared characters were equal, so the longer text sorts last.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

void MakeUpper(char* text, size_t length) { MapCase<UpperByte>(text, length); }

void MakeLower(char* text, size_t length) { MapCase<LowerByte>(text, length); }

// start must lie on a character boundary, since stepping begins there; beyond the end the result
// is npos. An empty sub matches at start, even at the end of the text.
size_t Find(std::string_view text, std::string_view sub, size_t start) {
  for (size_t i = start; i <= text.size(); i += CharSize(text, i)) {
    if (text.substr(i, sub.size()) == sub) return i;
    if (i == text.size()) break;
  }
  return std::string_view::npos;
}

bool InSet(std::string_view text, size_t i, size_t size, std::string_view set) {
  const std::string_view character = text.substr(i, size);
  // The set is walked by characters too, so a single byte does not match the trail byte of a
  // double-byte member.
  for (size_t k = 0; k < set.size(); k += CharSize(set, k)) {
    if (set.substr(k, CharSize(set, k)) == character) return true;
  }
  return false;
}

}  // namespace uao::afx::mbcs

int _mbscmp(const unsigned char* s1, const unsigned char* s2) {
  return uao::afx::mbcs::Compare(View(s1), View(s2), false);
}

int _mbsicmp(const unsigned char* s1, const unsigned char* s2) {
  return uao::afx::mbcs::Compare(View(s1), View(s2), true);
}

unsigned char* _mbsupr(unsigned char* s) {
  uao::afx::mbcs::MakeUpper(reinterpret_cast<char*>(s), View(s).size());
  return s;
}

unsigned char* _mbslwr(unsigned char* s) {
  uao::afx::mbcs::MakeLower(reinterpret_cast<char*>(s), View(s).size());
  return s;
}

unsigned char* _mbsstr(const unsigned char* s, const unsigned char* sub) {
  const size_t at = uao::afx::mbcs::Find(View(s), View(sub), 0);
  return at == std::string_view::npos ? nullptr : const_cast<unsigned char*>(s + at);
}

// At the terminator this still advances by one byte, so callers must test for the end first.
unsigned char* _mbsinc(const unsigned char* p) {
  return const_cast<unsigned char*>(p + uao::afx::mbcs::CharSize(View(p), 0));
}
