// FreeType faces opened from font files, shared by every size of the same file.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace uao::gdi {

// Design metrics in font units, taken where the platform takes them: the OS/2 table's
// Windows ascent and descent decide the cell, so metric-compatible fonts measure alike.
struct FaceMetrics {
  int units_per_em = 2048;
  int win_ascent = 0;
  int win_descent = 0;
  int hhea_line_height = 0;  // hhea ascender - descender + line gap.
  int avg_char_width = 0;    // 0 when the font gives none.
  int max_advance = 0;
  int underline_position = 0;  // Negative below the baseline.
  int underline_thickness = 0;
  int strikeout_position = 0;  // Above the baseline.
  int strikeout_size = 0;
};

struct FontFace {
  FT_Face face = nullptr;
  FaceMetrics metrics;
};

// The face of a file, opened once for the life of the process; null when FreeType cannot open it.
FontFace* OpenFace(const std::string& path, int index);

}  // namespace uao::gdi
