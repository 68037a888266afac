// Block transfers: PatBlt, BitBlt, StretchBlt, the DIB variants and single pixels.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/transfer.h"

using uao::gdi::DeviceContext;

namespace {

// Maps one logical point through the mapping of its own DC, so source and destination may use
// different mapping modes.
POINT Dev(const DeviceContext& dc, int x, int y) { return dc.ToDevice(POINT{x, y}); }

// The far side of an extent, held at the ends of the coordinate range instead of wrapping.
int Far(int origin, int extent) {
  // The sum is made in 64 bits before it is held: origin 2147483000 with extent 1000 gives
  // 2147483647, where a 32-bit sum would overflow.
  return static_cast<int>(
      std::clamp<int64_t>(int64_t{origin} + extent, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Fails for raster codes that read a source, because there is no source DC here to read from.
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  unsigned code = uao::gdi::Rop3Code(rop);
  if (dc == nullptr || uao::gdi::Rop3UsesSource(code)) return FALSE;
  // RectToDevice sorts the sides, so a negative extent covers the area on the other side of the
  // origin: in MM_TEXT, x = 10 with w = -4 paints columns 6 to 9.
  RECT r = dc->RectToDevice(RECT{x, y, Far(x, w), Far(y, h)});
  uao::gdi::PatternBlt(*dc, r, uao::gdi::ResolveBrush(*dc, dc->Brush()), code);
  return TRUE;
}

BOOL StretchBlt(HDC hdc, int x, int y, int w, int h, HDC src_dc, int sx, int sy, int sw, int sh, DWORD rop) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  unsigned code = uao::gdi::Rop3Code(rop);
  // This test comes before src_dc is looked at, so a code that ignores the source works with a
  // null source handle.
  if (!uao::gdi::Rop3UsesSource(code)) return PatBlt(hdc, x, y, w, h, rop);
  DeviceContext* src = DeviceContext::FromHandle(src_dc);
  if (src == nullptr || src->Target() == nullptr) return FALSE;
  // A destination without pixels counts as success, but only after the source has been found
  // valid.
  if (dc->Target() == nullptr) return TRUE;
  // Both corners are mapped and the extents taken as their differences, so a negative width or a
  // flipped axis reaches Blit as a negative extent. The differences are made in 64 bits because
  // two 32-bit coordinates can lie further apart than an int can hold.
  POINT d0 = Dev(*dc, x, y), d1 = Dev(*dc, Far(x, w), Far(y, h));
  POINT s0 = Dev(*src, sx, sy), s1 = Dev(*src, Far(sx, sw), Far(sy, sh));
  // The background colour handed to Blit is that of the source DC, not of the destination.
  COLORREF bk = src->State().bkColor;
  uao::gdi::Blit(
      *dc, *src->Target(),
      {d0.x, d0.y, int64_t{d1.x} - d0.x, int64_t{d1.y} - d0.y, s0.x, s0.y, int64_t{s1.x} - s0.x, int64_t{s1.y} - s0.y},
      code, &bk);
  return TRUE;
}

// The equal extents are logical ones. When the two DCs map differently, their device sizes differ
// and the transfer still stretches.
BOOL BitBlt(HDC hdc, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return StretchBlt(hdc, x, y, w, h, src, sx, sy, w, h, rop);
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr || bits == nullptr) return 0;
  auto src = uao::gdi::WrapDib(info, bits, usage, dc);
  if (!src) return 0;
  unsigned code = uao::gdi::Rop3Code(rop);
  // With nothing to draw on, the result is the full height of the DIB rather than the rows asked
  // for.
  if (dc->Target() == nullptr) return src->Height();
  // Source rows of a bottom-up DIB count from its lower-left corner.
  const int64_t top = src->TopDown() ? sy : int64_t{src->Height()} - sy - sh;
  // Only the destination is mapped; source coordinates are already DIB pixels. In a bottom-up DIB
  // of height 100, sy = 10 and sh = 20 give top = 70, so rows 70 to 89 from the top are read.
  POINT d0 = Dev(*dc, x, y), d1 = Dev(*dc, Far(x, w), Far(y, h));
  uao::gdi::Blit(*dc, *src, {d0.x, d0.y, int64_t{d1.x} - d0.x, int64_t{d1.y} - d0.y, sx, top, sw, sh}, code, nullptr);
  return std::abs(sh);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start, UINT lines, const void* bits,
                      const BITMAPINFO* info, UINT usage) {
  if (info == nullptr || bits == nullptr) return 0;
  // The bits hold only scan lines start .. start + lines - 1 of the whole image.
  std::vector<uint8_t> header(sizeof(BITMAPINFOHEADER) + uao::gdi::DibColorTableBytes(info->bmiHeader, usage));
  std::memcpy(header.data(), info, header.size());
  auto* part = reinterpret_cast<BITMAPINFO*>(header.data());
  // The sign of biHeight carries the row order, so it must survive the change of height: with 10
  // lines, 100 becomes 10 and -100 becomes -10.
  bool top_down = info->bmiHeader.biHeight < 0;
  part->bmiHeader.biHeight = top_down ? -static_cast<LONG>(lines) : static_cast<LONG>(lines);
  // Source rows are renumbered to count from the first line supplied: with start = 40, row 45 of
  // the image is row 5 of the part.
  int part_sy = sy - static_cast<int>(start);
  return StretchDIBits(hdc, x, y, static_cast<int>(w), static_cast<int>(h), sx, part_sy, static_cast<int>(w),
                       static_cast<int>(h), bits, part, usage, SRCCOPY) > 0
             ? static_cast<int>(lines)
             : 0;
}

namespace {

// Right and bottom are exclusive. The clip rectangles lie within the target, so a true result also
// means the point is inside the surface.
bool Visible(DeviceContext& dc, POINT p) {
  for (const RECT& c : dc.ClipRects())
    if (p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom) return true;
  return false;
}

}  // namespace

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr || dc->Target() == nullptr) return CLR_INVALID;
  POINT p = dc->ToDevice(POINT{x, y});
  if (!Visible(*dc, p)) return CLR_INVALID;
  return dc->Target()->PixelToColor(dc->Target()->GetPixel(p.x, p.y));
}

// Returns the colour the stored pixel stands for, which may differ from the one asked for when the
// target cannot hold it exactly.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr || dc->Target() == nullptr) return CLR_INVALID;
  POINT p = dc->ToDevice(POINT{x, y});
  if (!Visible(*dc, p)) return CLR_INVALID;
  uint32_t pixel = dc->PixelOf(color);
  dc->Target()->SetPixel(p.x, p.y, pixel);
  return dc->Target()->PixelToColor(pixel);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }
