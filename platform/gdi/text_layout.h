// Text bytes to characters, and characters to lines of positioned glyphs, in device pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/font_instance.h"
#include "platform/win/types.h"

namespace uao::gdi {

// One character of ANSI text: a single byte, a lead and trail byte pair, or a UTF-8 sequence.
struct TextChar {
  uint32_t offset;
  uint8_t length;
  char32_t code;
};

// Decodes text in the process's ANSI code page; bytes that form no character become U+FFFD.
std::vector<TextChar> DecodeText(const char* text, size_t count);

// Advance of a character as text output places it: control characters take no room.
int CharAdvance(FontInstance& font, char32_t code);

struct LaidChar {
  char32_t code;
  int x;  // From the start of the line.
  int advance;
  bool underline;  // Marked by a '&' prefix.
};

struct LaidLine {
  std::vector<LaidChar> chars;
  int width = 0;
};

// Receives the laid lines in order; returns false once it wants no further line built.
using LineSink = std::function<bool(const LaidLine&)>;

// DrawText's layout: '&' prefixes (unless DT_NOPREFIX), line breaks at CR LF, lone CR and lone
// LF (unless DT_SINGLELINE), tab stops every tab_chars average characters (DT_EXPANDTABS), and
// word wrapping within wrap_width (DT_WORDBREAK; DT_EDITCONTROL also breaks words longer than a
// line). A text that ends in a line break has an empty last line; an empty text has no lines.
// The text is read as the lines need it, so memory follows the longest line built, not the
// text; lines after the sink declines are only counted. Returns the number of lines.
size_t LayoutText(const char* text, size_t count, FontInstance& font, UINT format, int wrap_width, int tab_chars,
                  const LineSink& sink);

}  // namespace uao::gdi
