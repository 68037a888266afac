// One annotation as the standard formats describe it: the PDF annotation dictionary's entries
// (which XFDF writes as XML), in page pixels with the origin at the top left.
//
// Export maps each annotation kind to one of these and import maps them back, so PDF and XFDF
// share one set of mapping rules and differ only in how they write the entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace uao::interchange {

struct PointPx {
  double x = 0;
  double y = 0;
};

// Normalised: left <= right, top <= bottom.
struct RectPx {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

enum class Subtype { kSquare, kHighlight, kText, kFreeText, kLine, kInk, kStamp };

enum class LineEnding { kNone, kClosedArrow };

struct FontStyle {
  std::string face;
  double sizePx = 0;
  bool bold = false;
  bool italic = false;
};

// Eight-bit samples, rows top down; alpha empty when opaque, else one byte a pixel.
struct Raster {
  int width = 0;
  int height = 0;
  int components = 3;
  std::vector<uint8_t> samples;
  std::vector<uint8_t> alpha;

  bool Empty() const { return width <= 0 || height <= 0; }
};

struct ExchangeAnnotation {
  Subtype subtype = Subtype::kSquare;
  RectPx rect;
  // /C: the outline, text-box fill or ink colour, as the subtype uses it.
  std::optional<COLORREF> color;
  // /IC: the fill of a square.
  std::optional<COLORREF> interior;
  // /BS /W; 0 draws no border.
  double widthPx = 0;
  // UTF-8.
  std::string contents;
  std::string subject;
  std::string name;
  // Free text: the font and text colour of /DA and /DS.
  FontStyle font;
  COLORREF textColor = 0;
  // Line: /L and /LE.
  PointPx start;
  PointPx end;
  LineEnding startEnding = LineEnding::kNone;
  LineEnding endEnding = LineEnding::kNone;
  // Ink: /InkList.
  std::vector<std::vector<PointPx>> ink;
  // Stamp: the picture shown over the rectangle, with its transparency.
  Raster picture;
  // The appearance drawn by the library itself where the entries above cannot describe what
  // it draws (text in the annotation's own font), over the rectangle at one pixel a pixel.
  Raster drawn;
  // Bookmarks: also an entry of the document outline pointing at the rectangle.
  bool outline = false;
};

}  // namespace uao::interchange
