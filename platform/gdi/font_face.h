// FreeType faces opened from font files, shared by every size of the same file.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace uao::gdi {

// Design metrics in font units, taken where the platform takes them: the OS/2 table's
// Windows ascent and descent decide the cell, so metric-compatible fonts measure alike.
struct FaceMetrics {
  int unitsPerEm = 2048;
  int winAscent = 0;
  int winDescent = 0;
  int hheaLineHeight = 0;  // hhea ascender - descender + line gap.
  int avgCharWidth = 0;    // 0 when the font gives none.
  int maxAdvance = 0;
  int underlinePosition = 0;  // Negative below the baseline.
  int underlineThickness = 0;
  int strikeoutPosition = 0;  // Above the baseline.
  int strikeoutSize = 0;
};

struct FontFace {
  FT_Face face = nullptr;
  FaceMetrics metrics;
};

// The face of a file, opened once for the life of the process; null when FreeType cannot open it.
FontFace* OpenFace(const std::string& path, int index);

}  // namespace uao::gdi
