/*
 * Turns a brush into device pixels and combines those pixels with a surface inside the clip
 * rectangles. ResolveBrush first converts colours for the target and then shifts the 8x8 cell to
 * the brush origin, so painters index it by device coordinates alone. SpanPainter takes the result
 * through a binary operation, span by span, and PatternBlt takes it through a ternary one over a
 * rectangle. Both send plain fills and inversions to the row kernels and otherwise read, combine
 * and write back pixels.
 */
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/row_ops.h"

namespace uao::gdi {
namespace {

// x and y are positions within the 8x8 cell, 0 to 7; the backward diagonal's x + y == 7 relies on
// that range.
bool HatchBit(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL:
      return y == 0;
    case HS_VERTICAL:
      return x == 0;
    case HS_FDIAGONAL:
      return x == y;
    case HS_BDIAGONAL:
      return x + y == 7;
    case HS_CROSS:
      return x == 0 || y == 0;
    case HS_DIAGCROSS:
      return x == y || x + y == 7;
    default:
      return false;
  }
}

}  // namespace

namespace {

// Pattern pixel (x, y) of the device lies at (x - origin, y - origin) of the brush.
BrushPattern Aligned(const BrushPattern& pattern, POINT origin) {
  if (pattern.solid || (origin.x == 0 && origin.y == 0)) return pattern;
  BrushPattern out = pattern;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The & 7 wraps negative differences too: with origin.x = 3, device column 0 reads brush
      // column (0 - 3) & 7 = 5.
      const int from = (((y - origin.y) & 7) << 3) | ((x - origin.x) & 7);
      out.pixels[(y << 3) | x] = pattern.pixels[from];
      out.opaque[(y << 3) | x] = pattern.opaque[from];
    }
  }
  return out;
}

BrushPattern Unaligned(const DeviceContext& dc, const BrushObject* brush);

}  // namespace

BrushPattern ResolveBrush(const DeviceContext& dc, const BrushObject* brush) {
  return Aligned(Unaligned(dc, brush), dc.State().brushOrg);
}

namespace {

BrushPattern Unaligned(const DeviceContext& dc, const BrushObject* brush) {
  BrushPattern out;
  if (brush == nullptr || brush->style == BS_NULL) return out;
  out.null = false;
  const DcState& st = dc.State();
  switch (brush->style) {
    case BS_HATCHED: {
      uint32_t fg = dc.PixelOf(brush->color), bg = dc.PixelOf(st.bkColor);
      bool opaque_bg = st.bkMode == OPAQUE;
      out.allOpaque = opaque_bg;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          bool on = HatchBit(brush->hatch, x, y);
          // Gaps get the background pixel even when they are transparent; only the opaque flag
          // tells them apart, and PatternBlt doesn't consult it.
          out.pixels[y * 8 + x] = on ? fg : bg;
          out.opaque[y * 8 + x] = on || opaque_bg;
        }
      return out;
    }
    case BS_PATTERN: {
      uint32_t fg = dc.PixelOf(st.textColor), bg = dc.PixelOf(st.bkColor);
      for (int i = 0; i < 64; ++i) {
        // In a monochrome pattern a nonzero entry takes the background colour and a zero entry the
        // text colour.
        out.pixels[i] = brush->monoPattern ? (brush->pattern[i] ? bg : fg) : dc.PixelOf(brush->pattern[i]);
        out.opaque[i] = true;
      }
      return out;
    }
    default:
      out.solid = true;
      out.pixel = dc.PixelOf(brush->dcColor ? st.dcBrushColor : brush->color);
      return out;
  }
}

}  // namespace

// The brush and the clip list are held by reference, so both must outlive the painter. Members
// initialise in declaration order: invert_ needs mask_, and BoxOfClips reads surface_, clips_ and
// brush_, so bounds_ comes last.
SpanPainter::SpanPainter(DeviceContext& dc, const BrushPattern& brush, int rop2)
    : surface_(dc.Target()),
      clips_(dc.ClipRects()),
      brush_(brush),
      rop2_(rop2),
      mask_(surface_ ? surface_->PixelMask() : 0),
      solid_(surface_ ? surface_->Bpp() : 0, brush.pixel),
      copy_(brush.solid && rop2 == R2_COPYPEN),
      invert_(surface_ ? surface_->Bpp() : 0, mask_),
      bounds_(BoxOfClips()) {}

// Relies on Span for a non-null surface and a span already clipped and not empty.
void SpanPainter::Raw(int y, int x0, int x1) {
  Surface& s = *surface_;
  if (brush_.solid && rop2_ == R2_XORPEN) return XorPixels(s, y, x0, x1, solid_);
  // Inversion ignores the pen's value, but a brush with gaps must go pixel by pixel so that the
  // gaps stay untouched.
  if (rop2_ == R2_NOT && brush_.allOpaque) return XorPixels(s, y, x0, x1, invert_);
  if (rop2_ == R2_NOP) return;
  for (int x = x0; x < x1; ++x) {
    if (!brush_.OpaqueAt(x, y)) continue;
    // ApplyRop2 complements whole 32-bit words, so the mask drops bits above the pixel's depth.
    s.SetPixel(x, y, ApplyRop2(rop2_, brush_.At(x, y), s.GetPixel(x, y)) & mask_);
  }
}

RECT SpanPainter::BoxOfClips() const {
  RECT box{0, 0, 0, 0};
  if (surface_ == nullptr || brush_.null) return box;
  bool first = true;
  for (const RECT& c : clips_) {
    // The first rectangle replaces the empty box; joined with it, a lone clip of (10, 10, 20, 20)
    // would grow to (0, 0, 20, 20).
    if (first) {
      box = c;
      first = false;
      continue;
    }
    box = RECT{std::min(box.left, c.left), std::min(box.top, c.top), std::max(box.right, c.right),
               std::max(box.bottom, c.bottom)};
  }
  return box;
}

void SpanPainter::PixelValue(int x, int y, uint32_t value) {
  if (surface_ == nullptr) return;
  for (const RECT& c : clips_) {
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) {
      surface_->SetPixel(x, y, ApplyRop2(rop2_, value, surface_->GetPixel(x, y)) & mask_);
      // Stopping at the first hit applies the operation once, since a second XOR would undo the
      // first.
      return;
    }
  }
}

void PatternBlt(DeviceContext& dc, const RECT& r, const BrushPattern& brush, unsigned code) {
  Surface* s = dc.Target();
  if (s == nullptr) return;
  uint32_t mask = s->PixelMask();
  bool uses_pattern = Rop3UsesPattern(code);
  // Ternary operations without a brush read the pattern as all zeros, as a null brush does.
  BrushPattern zero;
  zero.solid = true;
  zero.null = false;
  const BrushPattern& p = (brush.null || !uses_pattern) ? zero : brush;
  const RowPattern zeros(s->Bpp(), 0), ones(s->Bpp(), mask), solid(s->Bpp(), p.pixel);
  std::vector<uint32_t> row;
  for (const RECT& c : dc.ClipRects()) {
    int x0 = std::max(r.left, c.left), x1 = std::min(r.right, c.right);
    int y0 = std::max(r.top, c.top), y1 = std::min(r.bottom, c.bottom);
    // Past this point the part has at least one row and one column, which Row(y1 - 1) and the
    // width n depend on.
    if (x0 >= x1 || y0 >= y1) continue;
    // A solid fill of whole bytes sets each row at 8 bits; at more it paints its first row
    // and copies that row, still in the cache, to the others, which writes as fast as memset.
    const RowPattern* fill = code == 0x00                ? &zeros
                             : code == 0xFF              ? &ones
                             : (code == 0xF0 && p.solid) ? &solid
                                                         : nullptr;
    // Below 8 bits neighbouring pixels share a byte, so those depths go through the row loop
    // below.
    if (fill != nullptr && s->Bpp() >= 8) {
      // Whole rows without padding are one run of pixels, filled in one pass that only writes.
      const size_t rowBytes = static_cast<size_t>(s->Width()) * (s->Bpp() / 8);
      if (x0 == 0 && x1 == s->Width() && rowBytes == static_cast<size_t>(s->StrideBytes())) {
        // The lower address of the first and last rows starts the block whichever way the rows run
        // in memory.
        FillBlock(std::min(s->Row(y0), s->Row(y1 - 1)), rowBytes * static_cast<size_t>(y1 - y0), *fill);
        continue;
      }
      if (s->Bpp() == 8) {
        for (int y = y0; y < y1; ++y) FillPixels(*s, y, x0, x1, *fill);
        continue;
      }
      FillPixels(*s, y0, x0, x1, *fill);
      const size_t offset = static_cast<size_t>(x0) * (s->Bpp() / 8),
                   bytes = static_cast<size_t>(x1 - x0) * (s->Bpp() / 8);
      const uint8_t* first = s->Row(y0) + offset;
      for (int y = y0 + 1; y < y1; ++y) std::memcpy(s->Row(y) + offset, first, bytes);
      continue;
    }
    for (int y = y0; y < y1; ++y) {
      // Here continue moves on to the next row, while break drops to the general read, combine and
      // write path.
      switch (code) {
        case 0x00:
          FillPixels(*s, y, x0, x1, zeros);
          continue;
        case 0xFF:
          FillPixels(*s, y, x0, x1, ones);
          continue;
        case 0x55:
          XorPixels(*s, y, x0, x1, ones);
          continue;
        case 0xAA:
          continue;
        case 0xF0:
          if (p.solid) {
            FillPixels(*s, y, x0, x1, solid);
            continue;
          }
          break;
        case 0x5A:
          if (p.solid) {
            XorPixels(*s, y, x0, x1, solid);
            continue;
          }
          break;
        default:
          break;
      }
      int n = x1 - x0;
      row.resize(n);
      s->ReadSpan(y, x0, n, row.data());
      // The source operand is fixed at 0, and the mask again trims complemented high bits.
      for (int i = 0; i < n; ++i) row[i] = ApplyRop3(code, p.At(x0 + i, y), 0, row[i]) & mask;
      s->WriteSpan(y, x0, n, row.data());
    }
  }
}

}  // namespace uao::gdi
