// Polygon scan conversion and pen strokes in device space.
#pragma once

#include <vector>

#include "platform/gdi/raster.h"

namespace uao::gdi {

struct PointF {
  double x;
  double y;
};
using Contour = std::vector<PointF>;

// Fills the pixels whose centres (x + 0.5, y + 0.5) lie inside the contours under the fill rule
// (ALTERNATE or WINDING); an edge through a centre counts it on the left, not on the right.
void FillContours(SpanPainter& painter, const std::vector<Contour>& contours, int fill_mode);

// Draws a polyline (closed: back to its first point) with the DC's pen through its ROP2 mode.
// Points are device pixels; width-1 pens step from pixel to pixel leaving the last one out,
// wider pens fill the outline of the stroke with its caps and joins.
void StrokePolyline(DeviceContext& dc, const std::vector<POINT>& points, bool closed);

}  // namespace uao::gdi
