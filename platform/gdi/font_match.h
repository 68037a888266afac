// Matching of LOGFONTA descriptions to installed font files through fontconfig.
#pragma once

#include <optional>
#include <string>

#include "platform/win/types.h"

namespace uao::gdi {

// The kinds of installed font that Windows face names stand for.
enum class FontClass { kSans, kSerif, kMono, kCjk };

// The class a face name and character set ask for. A far-eastern character set decides first,
// then a known Windows face, then the pitch and family bits; anything else is sans.
FontClass ClassifyFace(const char* face, BYTE charset, BYTE pitchAndFamily);

// The fontconfig families tried, in order, for a class.
const char* const* FamiliesOf(FontClass fontClass);

struct FontMatch {
  std::string path;
  int index = 0;  // Face index inside a collection file.
  std::string family;
  bool syntheticBold = false;    // Bold asked for, only a lighter face installed.
  bool syntheticItalic = false;  // Italic asked for, only an upright face installed.
};

// The installed font for a description; deterministic for one set of installed fonts and
// cached. Empty only when fontconfig finds no font at all.
std::optional<FontMatch> MatchFont(const LOGFONTA& lf);

// The font used for characters the matched font has no glyph for (the CJK font when there is one).
std::optional<FontMatch> FallbackFont();

}  // namespace uao::gdi
