// Pixel kernels shared by the drawing and blitting functions: raster operations, brush
// patterns and clipped span painting.
#pragma once

#include <cstdint>

#include "platform/gdi/device_context.h"
#include "platform/gdi/row_ops.h"
#include "platform/gdi/surface.h"

namespace uao::gdi {

// The binary raster operation rop2 (R2_BLACK .. R2_WHITE) of pen P over destination D: bit
// (2P + D) of rop2 - 1 gives each result bit.
constexpr uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d) {
  unsigned t = static_cast<unsigned>(rop2 - 1) & 0xF;
  uint32_t r = 0;
  if (t & 1) r |= ~p & ~d;
  if (t & 2) r |= ~p & d;
  if (t & 4) r |= p & ~d;
  if (t & 8) r |= p & d;
  return r;
}

// The ternary raster operation with truth-table byte code over P, S, D: bit (4P + 2S + D).
constexpr uint32_t ApplyRop3(unsigned code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (code & (1u << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

constexpr unsigned Rop3Code(DWORD rop) { return (rop >> 16) & 0xFF; }
constexpr bool Rop3UsesSource(unsigned code) { return ((code >> 2) & 0x33) != (code & 0x33); }
constexpr bool Rop3UsesPattern(unsigned code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

// A brush resolved for one target: a solid pixel or 8x8 pixels aligned to the device origin;
// pixels with opaque false are left alone by ROP2 fills (the gaps of a transparent hatch).
struct BrushPattern {
  bool null = true;
  bool solid = false;
  uint32_t pixel = 0;
  uint32_t pixels[64] = {};
  bool opaque[64] = {};
  bool allOpaque = true;

  uint32_t At(int x, int y) const { return solid ? pixel : pixels[((y & 7) << 3) | (x & 7)]; }
  bool OpaqueAt(int x, int y) const { return solid || opaque[((y & 7) << 3) | (x & 7)]; }
};
BrushPattern ResolveBrush(const DeviceContext& dc, const BrushObject* brush);

// Paints spans with a brush through the DC's ROP2 mode, clipped to the DC's clip rectangles.
class SpanPainter {
 public:
  SpanPainter(DeviceContext& dc, const BrushPattern& brush, int rop2);
  // Pixels [x0, x1) of device row y.
  void Span(int y, int x0, int x1) {
    if (surface_ == nullptr || brush_.null || x0 >= x1) return;
    for (const RECT& c : clips_) {
      if (y < c.top || y >= c.bottom) continue;
      const int a = x0 > c.left ? x0 : static_cast<int>(c.left), b = x1 < c.right ? x1 : static_cast<int>(c.right);
      if (a >= b) continue;
      if (copy_) {
        FillPixels(*surface_, y, a, b, solid_);
      } else {
        Raw(y, a, b);
      }
    }
  }
  void Pixel(int x, int y) { Span(y, x, x + 1); }
  // The box of the clip rectangles, empty when nothing can be painted.
  const RECT& Bounds() const { return bounds_; }
  // A pixel of a given value, for pens and styled gaps.
  void PixelValue(int x, int y, uint32_t value);

 private:
  void Raw(int y, int x0, int x1);
  RECT BoxOfClips() const;

  Surface* surface_;
  const std::vector<RECT>& clips_;
  const BrushPattern& brush_;
  int rop2_;
  uint32_t mask_;
  RowPattern solid_;
  // A solid brush in R2_COPYPEN: spans are plain fills.
  bool copy_;
  RowPattern invert_;
  RECT bounds_;
};

// Applies a ternary raster operation with a brush (no source) to a device rectangle, clipped.
void PatternBlt(DeviceContext& dc, const RECT& device_rect, const BrushPattern& brush, unsigned code);

}  // namespace uao::gdi
