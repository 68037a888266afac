// Scan conversion: the pixels whose centres (x + 0.5, y + 0.5) lie inside outlines under the
// fill rule (ALTERNATE or WINDING); an edge through a centre counts it on the left, not on the
// right, and rows are half-open the same way.
#pragma once

#include <vector>

#include "platform/gdi/raster.h"

namespace uao::gdi {

struct PointF {
  double x;
  double y;
};
using Contour = std::vector<PointF>;

// Outlines with fractional vertices (the outlines of wide pens).
void FillContours(SpanPainter& painter, const std::vector<Contour>& contours, int fill_mode);

// Polygons with whole-pixel vertices, in exact integer arithmetic: the same pixels as
// FillContours of the same points, without a division per edge and row.
void FillPolygons(SpanPainter& painter, const std::vector<std::vector<POINT>>& polygons, int fill_mode);

}  // namespace uao::gdi
