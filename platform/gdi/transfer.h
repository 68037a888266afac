// The engine behind BitBlt, StretchBlt and the DIB transfers: pixels of a source surface
// combined into a DC's target through a ternary raster operation, with scaling, mirroring,
// the 1-bpp <-> colour rules and the DC's clipping.
#pragma once

#include <cstdint>

#include "platform/gdi/device_context.h"
#include "platform/gdi/surface.h"

namespace uao::gdi {

// Device rectangle of the destination and pixel rectangle of the source (rows counted from the
// top); negative sizes mirror.
struct Transfer {
  int64_t dx, dy, dw, dh;
  int64_t sx, sy, sw, sh;
};

// src_bk: the source DC's background colour, which marks the white pixels when a colour source
// lands on a monochrome bitmap; null for DIB sources, which map by nearest colour.
void Blit(DeviceContext& dst, const Surface& src, Transfer t, unsigned code, const COLORREF* src_bk);

}  // namespace uao::gdi
