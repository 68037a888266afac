/*
 * Opens font files through FreeType and reads their design metrics once, keeping both in a
 * process-wide table keyed by path and face index. OpenFace holds the table's lock from lookup to
 * insertion, so two threads asking for the same file share one face. Callers get a plain pointer
 * to an entry that the table owns and does not erase.
 */
#include "platform/gdi/font_face.h"

#include FT_TRUETYPE_TABLES_H

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace uao::gdi {
namespace {

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
  }();
  return library;
}

FaceMetrics ReadMetrics(FT_Face face) {
  FaceMetrics m;
  m.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  m.winAscent = face->ascender;
  // FreeType gives the descender as negative below the baseline, while winDescent counts downward
  // as positive, hence the sign change.
  m.winDescent = -face->descender;
  m.hheaLineHeight = face->height;
  m.maxAdvance = face->max_advance_width;
  m.underlinePosition = face->underline_position;
  m.underlineThickness = face->underline_thickness;
  // Stands when OS/2 gives no strikeout: a 2048-unit em puts it at 614.
  m.strikeoutPosition = m.unitsPerEm * 3 / 10;
  m.strikeoutSize = face->underline_thickness;
  // FreeType marks an absent OS/2 table with version 0xFFFF.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      m.winAscent = os2->usWinAscent;
      m.winDescent = os2->usWinDescent;
    }
    m.avgCharWidth = os2->xAvgCharWidth;
    if (os2->yStrikeoutSize > 0) {
      m.strikeoutPosition = os2->yStrikeoutPosition;
      m.strikeoutSize = os2->yStrikeoutSize;
    }
  }
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
    // The descender is negative, so subtracting it adds: 1800, -400 and 100 give 2300.
    m.hheaLineHeight = hhea->Ascender - hhea->Descender + hhea->Line_Gap;
  }
  return m;
}

}  // namespace

FontFace* OpenFace(const std::string& path, int index) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
  std::lock_guard lock(mutex);
  auto key = std::make_pair(path, index);
  if (auto it = faces.find(key); it != faces.end()) return it->second.get();
  // A file that fails once fails for good; it is remembered as null and not opened again.
  std::unique_ptr<FontFace> opened;
  FT_Face face = nullptr;
  if (Library() && FT_New_Face(Library(), path.c_str(), index, &face) == 0) {
    if (FT_IS_SCALABLE(face)) {
      opened = std::make_unique<FontFace>();
      opened->face = face;
      opened->metrics = ReadMetrics(face);
    } else {
      FT_Done_Face(face);
    }
  }
  return faces.emplace(key, std::move(opened)).first->second.get();
}

}  // namespace uao::gdi
