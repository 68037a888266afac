// Scan conversion: the pixels whose centres (x + 0.5, y + 0.5) lie inside outlines under the
// fill rule (ALTERNATE or WINDING); an edge through a centre counts it on the left, not on the
// right, and rows are half-open the same way.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/raster.h"

namespace uao::gdi {

struct PointF {
  double x;
  double y;
};
using Contour = std::vector<PointF>;

// The first pixel whose centre lies at or beyond v, held within [lo, hi]: the painter clips to
// that box anyway, and a far outline must not be converted to an int it does not fit.
inline int PixelEdge(double v, LONG lo, LONG hi) {
  return static_cast<int>(std::clamp(std::ceil(v - 0.5), static_cast<double>(lo), static_cast<double>(hi)));
}

// Outlines with fractional vertices (the outlines of wide pens).
void FillContours(SpanPainter& painter, const std::vector<Contour>& contours, int fill_mode);

// Polygons with whole-pixel vertices, in exact integer arithmetic: the same pixels as
// FillContours of the same points, without a division per edge and row.
void FillPolygons(SpanPainter& painter, const std::vector<std::vector<POINT>>& polygons, int fill_mode);

}  // namespace uao::gdi
