// Pen strokes in device space: cosmetic lines stepped pixel by pixel, wide pens filled as the
// outline of the stroke with its caps and joins.
#pragma once

#include <cstddef>

#include "platform/gdi/device_context.h"

namespace uao::gdi {

// Draws a polyline (closed: back to its first point) with the DC's pen through its ROP2 mode.
// Points are device pixels; width-1 pens step from pixel to pixel leaving the last one out,
// wider pens fill the outline of the stroke with its caps and joins.
void StrokePolyline(DeviceContext& dc, const POINT* points, size_t count, bool closed);

}  // namespace uao::gdi
