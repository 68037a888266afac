// Block transfers: PatBlt, BitBlt, StretchBlt, the DIB variants and single pixels.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

using uao::gdi::BrushPattern;
using uao::gdi::DeviceContext;
using uao::gdi::Surface;

namespace {

// Turns source pixel values into destination pixel values.
class Converter {
 public:
  // src_bk: the source DC's background colour, which marks the white pixels when a colour
  // source lands on a monochrome bitmap; null for DIB sources, which map by nearest colour.
  Converter(const Surface& src, const DeviceContext& dst, const COLORREF* src_bk) : dst_(*dst.Target()) {
    const Surface& d = dst_;
    bool src_mono = src.Monochrome(), dst_mono = d.Monochrome();
    if (src_mono && dst_mono) return;
    if (src_mono) {
      // Black bits take the destination's text colour, white bits its background colour.
      lut_ = {dst.PixelOf(dst.State().textColor), dst.PixelOf(dst.State().bkColor)};
      kind_ = kLut;
      return;
    }
    if (dst_mono && src_bk) {
      uint32_t bk = ColorToRgbValue(*src_bk);
      if (src.Indexed()) {
        for (size_t i = 0; i < src.Colors().size(); ++i)
          lut_.push_back(ColorToRgbValue(src.PixelToColor(static_cast<uint32_t>(i))) == bk ? 1 : 0);
        kind_ = kLut;
      } else {
        mono_bk_ = bk;
        kind_ = kRgbToMono;
      }
      return;
    }
    if (src.Indexed()) {
      bool same = src.Bpp() == d.Bpp() && src.Colors().size() == d.Colors().size() &&
                  std::memcmp(src.Colors().data(), d.Colors().data(), src.Colors().size() * sizeof(RGBQUAD)) == 0;
      if (same) return;
      for (size_t i = 0; i < src.Colors().size(); ++i)
        lut_.push_back(d.ColorToPixel(src.PixelToColor(static_cast<uint32_t>(i))));
      kind_ = kLut;
      return;
    }
    if (d.Indexed()) kind_ = kRgbToIndex;
  }

  bool Identity() const { return kind_ == kIdentity; }

  uint32_t operator()(uint32_t v) {
    switch (kind_) {
      case kIdentity:
        return v;
      case kLut:
        return lut_[v];
      case kRgbToMono:
        return v == mono_bk_ ? 1 : 0;
      default: {
        auto it = cache_.find(v);
        if (it != cache_.end()) return it->second;
        uint32_t p = dst_.NearestIndex(uao::gdi::RgbToColor(v));
        cache_.emplace(v, p);
        return p;
      }
    }
  }

 private:
  static uint32_t ColorToRgbValue(COLORREF c) { return uao::gdi::ColorToRgb(c & 0x00FFFFFF); }
  enum Kind { kIdentity, kLut, kRgbToMono, kRgbToIndex };
  const Surface& dst_;
  Kind kind_ = kIdentity;
  std::vector<uint32_t> lut_;
  uint32_t mono_bk_ = 0;
  std::unordered_map<uint32_t, uint32_t> cache_;
};

// Which source pixels feed each destination pixel along one axis.
struct AxisMap {
  std::vector<int> first;  // first source pixel
  std::vector<int> last;   // one past the last, for shrinking with AND/OR
  int validBegin = 0, validEnd = 0;
};

AxisMap MapAxis(int dst_size, int src_origin, int src_size, bool flip, int src_limit) {
  AxisMap m;
  m.first.resize(dst_size);
  m.last.resize(dst_size);
  m.validBegin = dst_size;
  m.validEnd = 0;
  for (int i = 0; i < dst_size; ++i) {
    int64_t a = int64_t{i} * src_size / dst_size, b = int64_t{i + 1} * src_size / dst_size;
    if (b <= a) b = a + 1;
    int lo = flip ? src_origin + src_size - static_cast<int>(b) : src_origin + static_cast<int>(a);
    int hi = lo + static_cast<int>(b - a);
    m.first[i] = flip ? hi - 1 : lo;
    m.last[i] = hi;
    if (lo >= 0 && hi <= src_limit) {
      m.validBegin = std::min(m.validBegin, i);
      m.validEnd = std::max(m.validEnd, i + 1);
    }
  }
  return m;
}

struct Transfer {
  int dx, dy, dw, dh;  // device, signed sizes
  int sx, sy, sw, sh;  // source pixels (rows from the top), signed sizes
};

void RowOp(unsigned code, uint32_t* d, const uint32_t* s, const BrushPattern& p, int x0, int y, int n, uint32_t mask) {
  switch (code) {
    case 0xCC:
      std::memcpy(d, s, sizeof(uint32_t) * n);
      return;
    case 0x88:
      for (int i = 0; i < n; ++i) d[i] &= s[i];
      return;
    case 0xEE:
      for (int i = 0; i < n; ++i) d[i] |= s[i];
      return;
    case 0x66:
      for (int i = 0; i < n; ++i) d[i] ^= s[i];
      return;
    case 0x44:
      for (int i = 0; i < n; ++i) d[i] = s[i] & ~d[i] & mask;
      return;
    case 0x33:
      for (int i = 0; i < n; ++i) d[i] = ~s[i] & mask;
      return;
    case 0x11:
      for (int i = 0; i < n; ++i) d[i] = ~(s[i] | d[i]) & mask;
      return;
    case 0xBB:
      for (int i = 0; i < n; ++i) d[i] = (~s[i] | d[i]) & mask;
      return;
    case 0xC0:
      for (int i = 0; i < n; ++i) d[i] = p.At(x0 + i, y) & s[i];
      return;
    case 0xB8:
      // Copies the pattern where the source is 0 and keeps the destination where it is 1.
      for (int i = 0; i < n; ++i) d[i] = ((d[i] & s[i]) | (p.At(x0 + i, y) & ~s[i])) & mask;
      return;
    case 0xE2:
      for (int i = 0; i < n; ++i) d[i] = ((s[i] & p.At(x0 + i, y)) | (d[i] & ~s[i])) & mask;
      return;
    default:
      for (int i = 0; i < n; ++i) d[i] = uao::gdi::ApplyRop3(code, p.At(x0 + i, y), s[i], d[i]) & mask;
  }
}

// Byte-wise operations are pixel-wise operations when both sides share one format of 8 or more bits.
bool FastRow(unsigned code, uint8_t* d, const uint8_t* s, size_t bytes) {
  switch (code) {
    case 0xCC:
      std::memmove(d, s, bytes);
      return true;
    case 0x88:
      for (size_t i = 0; i < bytes; ++i) d[i] &= s[i];
      return true;
    case 0xEE:
      for (size_t i = 0; i < bytes; ++i) d[i] |= s[i];
      return true;
    case 0x66:
      for (size_t i = 0; i < bytes; ++i) d[i] ^= s[i];
      return true;
    default:
      return false;
  }
}

void Blit(DeviceContext& dst, const Surface& src, Transfer t, unsigned code, const COLORREF* src_bk) {
  Surface& d = *dst.Target();
  bool flip_x = false, flip_y = false;
  if (t.dw < 0) {
    t.dx += t.dw;
    t.dw = -t.dw;
    flip_x = !flip_x;
  }
  if (t.dh < 0) {
    t.dy += t.dh;
    t.dh = -t.dh;
    flip_y = !flip_y;
  }
  if (t.sw < 0) {
    t.sx += t.sw;
    t.sw = -t.sw;
    flip_x = !flip_x;
  }
  if (t.sh < 0) {
    t.sy += t.sh;
    t.sh = -t.sh;
    flip_y = !flip_y;
  }
  if (t.dw == 0 || t.dh == 0 || t.sw == 0 || t.sh == 0) return;
  Converter convert(src, dst, src_bk);
  BrushPattern pattern = uao::gdi::ResolveBrush(dst, dst.Brush());
  if (pattern.null) {
    pattern = BrushPattern{};
    pattern.null = false;
    pattern.solid = true;
  }
  int mode = dst.State().stretchMode;
  bool combine = mode == BLACKONWHITE || mode == WHITEONBLACK;
  bool shrink_x = t.sw > t.dw && combine, shrink_y = t.sh > t.dh && combine;
  bool one_to_one = t.sw == t.dw && t.sh == t.dh && !flip_x && !flip_y;
  AxisMap xm = MapAxis(t.dw, t.sx, t.sw, flip_x, src.Width());
  AxisMap ym = MapAxis(t.dh, t.sy, t.sh, flip_y, src.Height());
  uint32_t mask = d.PixelMask();
  int bytes_per_pixel = d.Bpp() / 8;
  bool fast = one_to_one && convert.Identity() && src.Bpp() == d.Bpp() && d.Bpp() >= 8;
  // Within one surface, rows are taken in the order that reads each source row before it is overwritten.
  bool upward = &src == &d && t.dy > t.sy;
  std::vector<uint32_t> srow, drow;
  for (const RECT& c : dst.ClipRects()) {
    int x0 = std::max<int>(c.left, t.dx + xm.validBegin), x1 = std::min<int>(c.right, t.dx + xm.validEnd);
    int y0 = std::max<int>(c.top, t.dy + ym.validBegin), y1 = std::min<int>(c.bottom, t.dy + ym.validEnd);
    if (x0 >= x1 || y0 >= y1) continue;
    int n = x1 - x0;
    srow.resize(n);
    drow.resize(n);
    for (int k = 0; k < y1 - y0; ++k) {
      int y = upward ? y1 - 1 - k : y0 + k;
      int j = y - t.dy;
      if (fast && !(&src == &d && code != 0xCC)) {
        const uint8_t* s = src.Row(ym.first[j]) + static_cast<size_t>(xm.first[x0 - t.dx]) * bytes_per_pixel;
        if (FastRow(code, d.Row(y) + static_cast<size_t>(x0) * bytes_per_pixel, s,
                    static_cast<size_t>(n) * bytes_per_pixel))
          continue;
      }
      if (one_to_one) {
        src.ReadSpan(ym.first[j], xm.first[x0 - t.dx], n, srow.data());
      } else {
        for (int i = 0; i < n; ++i) {
          int xi = x0 - t.dx + i;
          uint32_t v = src.GetPixel(xm.first[xi], ym.first[j]);
          if (shrink_x || shrink_y) {
            int ya = shrink_y ? std::min(ym.first[j], ym.last[j] - 1) : ym.first[j];
            int yb = shrink_y ? ym.last[j] : ym.first[j] + 1;
            int xa = shrink_x ? std::min(xm.first[xi], xm.last[xi] - 1) : xm.first[xi];
            int xb = shrink_x ? xm.last[xi] : xm.first[xi] + 1;
            for (int sy = ya; sy < yb; ++sy)
              for (int sx = xa; sx < xb; ++sx) {
                uint32_t w = src.GetPixel(sx, sy);
                v = mode == BLACKONWHITE ? (v & w) : (v | w);
              }
          }
          srow[i] = v;
        }
      }
      if (!convert.Identity())
        for (uint32_t& v : srow) v = convert(v);
      if (code != 0xCC) d.ReadSpan(y, x0, n, drow.data());
      RowOp(code, drow.data(), srow.data(), pattern, x0, y, n, mask);
      d.WriteSpan(y, x0, n, drow.data());
    }
  }
}

POINT Dev(const DeviceContext& dc, int x, int y) { return dc.ToDevice(POINT{x, y}); }

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  unsigned code = uao::gdi::Rop3Code(rop);
  if (dc == nullptr || uao::gdi::Rop3UsesSource(code)) return FALSE;
  RECT r = dc->RectToDevice(RECT{x, y, x + w, y + h});
  uao::gdi::PatternBlt(*dc, r, uao::gdi::ResolveBrush(*dc, dc->Brush()), code);
  return TRUE;
}

BOOL StretchBlt(HDC hdc, int x, int y, int w, int h, HDC src_dc, int sx, int sy, int sw, int sh, DWORD rop) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return FALSE;
  unsigned code = uao::gdi::Rop3Code(rop);
  if (!uao::gdi::Rop3UsesSource(code)) return PatBlt(hdc, x, y, w, h, rop);
  DeviceContext* src = DeviceContext::FromHandle(src_dc);
  if (src == nullptr || src->Target() == nullptr) return FALSE;
  if (dc->Target() == nullptr) return TRUE;
  POINT d0 = Dev(*dc, x, y), d1 = Dev(*dc, x + w, y + h);
  POINT s0 = Dev(*src, sx, sy), s1 = Dev(*src, sx + sw, sy + sh);
  COLORREF bk = src->State().bkColor;
  Blit(*dc, *src->Target(), {d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, s0.x, s0.y, s1.x - s0.x, s1.y - s0.y}, code, &bk);
  return TRUE;
}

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
  if (dc->Target() == nullptr) return src->Height();
  // Source rows of a bottom-up DIB count from its lower-left corner.
  int top = src->TopDown() ? sy : src->Height() - sy - sh;
  POINT d0 = Dev(*dc, x, y), d1 = Dev(*dc, x + w, y + h);
  Blit(*dc, *src, {d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, sx, top, sw, sh}, code, nullptr);
  return std::abs(sh);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start, UINT lines, const void* bits,
                      const BITMAPINFO* info, UINT usage) {
  if (info == nullptr || bits == nullptr) return 0;
  // The bits hold only scan lines start .. start + lines - 1 of the whole image.
  std::vector<uint8_t> header(sizeof(BITMAPINFOHEADER) + uao::gdi::DibColorTableBytes(info->bmiHeader, usage));
  std::memcpy(header.data(), info, header.size());
  auto* part = reinterpret_cast<BITMAPINFO*>(header.data());
  bool top_down = info->bmiHeader.biHeight < 0;
  part->bmiHeader.biHeight = top_down ? -static_cast<LONG>(lines) : static_cast<LONG>(lines);
  int part_sy = sy - static_cast<int>(start);
  return StretchDIBits(hdc, x, y, static_cast<int>(w), static_cast<int>(h), sx, part_sy, static_cast<int>(w),
                       static_cast<int>(h), bits, part, usage, SRCCOPY) > 0
             ? static_cast<int>(lines)
             : 0;
}

namespace {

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
