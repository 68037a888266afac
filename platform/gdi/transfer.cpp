#include "platform/gdi/transfer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/gdi/raster.h"
#include "platform/gdi/row_ops.h"

namespace uao::gdi {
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
        uint32_t p = dst_.NearestIndex(RgbToColor(v));
        cache_.emplace(v, p);
        return p;
      }
    }
  }

 private:
  static uint32_t ColorToRgbValue(COLORREF c) { return ColorToRgb(c & 0x00FFFFFF); }
  enum Kind { kIdentity, kLut, kRgbToMono, kRgbToIndex };
  const Surface& dst_;
  Kind kind_ = kIdentity;
  std::vector<uint32_t> lut_;
  uint32_t mono_bk_ = 0;
  std::unordered_map<uint32_t, uint32_t> cache_;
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
      for (int i = 0; i < n; ++i) d[i] = ApplyRop3(code, p.At(x0 + i, y), s[i], d[i]) & mask;
  }
}

// Which source pixels feed each destination pixel along one axis: the pixel sampled, and the
// block [lo, hi) that a shrinking BLACKONWHITE or WHITEONBLACK stretch combines into it. Only
// destination pixels [base, base + size) are mapped: those the clip box can show.
struct AxisMap {
  int64_t base = 0;
  std::vector<int> first;
  std::vector<int> lo;
  std::vector<int> hi;
  // Destination pixels whose blocks lie inside the source; validBegin == validEnd when none.
  int64_t validBegin = 0, validEnd = 0;

  int First(int64_t i) const { return first[static_cast<size_t>(i - base)]; }
  int Lo(int64_t i) const { return lo[static_cast<size_t>(i - base)]; }
  int Hi(int64_t i) const { return hi[static_cast<size_t>(i - base)]; }
};

AxisMap MapAxis(int64_t dst_size, int64_t src_origin, int64_t src_size, bool flip, int src_limit, int64_t begin,
                int64_t end) {
  AxisMap m;
  begin = std::max<int64_t>(begin, 0);
  end = std::min(end, dst_size);
  if (begin >= end) return m;
  const size_t count = static_cast<size_t>(end - begin);
  m.base = begin;
  m.first.assign(count, 0);
  m.lo.assign(count, 0);
  m.hi.assign(count, 0);
  m.validBegin = end;
  m.validEnd = begin;
  // Block i starts at i * src_size / dst_size, stepped with a remainder instead of divided;
  // the first product may need more than 64 bits.
  __extension__ using Wide = __int128;
  const int64_t step = src_size / dst_size, rest = src_size % dst_size;
  const Wide start = Wide{begin} * src_size;
  int64_t a = static_cast<int64_t>(start / dst_size), remainder = static_cast<int64_t>(start % dst_size);
  for (int64_t i = begin; i < end; ++i) {
    int64_t b = a + step;
    remainder += rest;
    if (remainder >= dst_size) {
      remainder -= dst_size;
      ++b;
    }
    const int64_t block_end = b <= a ? a + 1 : b;
    const int64_t lo = flip ? src_origin + src_size - block_end : src_origin + a;
    const int64_t hi = lo + (block_end - a);
    if (lo >= 0 && hi <= src_limit) {
      const size_t k = static_cast<size_t>(i - begin);
      m.first[k] = static_cast<int>(flip ? hi - 1 : lo);
      m.lo[k] = static_cast<int>(lo);
      m.hi[k] = static_cast<int>(hi);
      m.validBegin = std::min(m.validBegin, i);
      m.validEnd = std::max(m.validEnd, i + 1);
    }
    a = b;
  }
  if (m.validBegin >= m.validEnd) m.validBegin = m.validEnd = begin;
  return m;
}

// A transfer's sides cut by a clip side: the result lies within the clip, so it fits an int.
int ClipLow(LONG clip, int64_t side) { return static_cast<int>(std::max<int64_t>(clip, side)); }
int ClipHigh(LONG clip, int64_t side) { return static_cast<int>(std::min<int64_t>(clip, side)); }

// Codes that work byte by byte when both sides share one format of 8 bits or more.
bool ByteWise(unsigned code) { return code == 0xCC || code == 0x88 || code == 0xEE || code == 0x66; }

void ByteRow(unsigned code, uint8_t* d, const uint8_t* s, size_t bytes) {
  switch (code) {
    case 0xCC:
      std::memmove(d, s, bytes);
      return;
    case 0x88:
      AndBytes(d, s, bytes);
      return;
    case 0xEE:
      OrBytes(d, s, bytes);
      return;
    default:
      XorBytes(d, s, bytes);
  }
}

// Copies the sampled pixel of each destination pixel, or combines its block when shrinking;
// the line holds source pixels from column `base` on. Pixels move as whole words of their size.
template <int kBytes>
void Gather(uint8_t* out, const uint8_t* line, int base, const AxisMap& xm, int64_t from, int n, bool combine,
            bool and_op) {
  using Word = std::conditional_t<kBytes == 1, uint8_t, uint32_t>;
  static_assert(sizeof(Word) >= kBytes);
  // Combining puts three bytes together by hand: a copy of three bytes into a word would go
  // through memory and stall on the wider read that follows it.
  auto load = [](const uint8_t* p) -> Word {
    if constexpr (kBytes == 3) {
      return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
    } else {
      Word w;
      std::memcpy(&w, p, kBytes);
      return w;
    }
  };
  auto store = [](uint8_t* p, Word w) {
    if constexpr (kBytes == 3) {
      p[0] = static_cast<uint8_t>(w);
      p[1] = static_cast<uint8_t>(w >> 8);
      p[2] = static_cast<uint8_t>(w >> 16);
    } else {
      std::memcpy(p, &w, kBytes);
    }
  };
  if (!combine) {
    const int* first = xm.first.data() + (from - xm.base);
    auto at = [&](int k) { return line + static_cast<ptrdiff_t>(first[k] - base) * kBytes; };
    int i = 0;
    // Four at a time, so that four independent reads are in flight.
    constexpr ptrdiff_t kStep = kBytes;
    for (; i + 4 <= n; i += 4, out += 4 * kStep) {
      std::memcpy(out, at(i), kBytes);
      std::memcpy(out + kStep, at(i + 1), kBytes);
      std::memcpy(out + 2 * kStep, at(i + 2), kBytes);
      std::memcpy(out + 3 * kStep, at(i + 3), kBytes);
    }
    for (; i < n; ++i, out += kBytes) std::memcpy(out, at(i), kBytes);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const int64_t xi = from + i;
    const uint8_t* p = line + static_cast<ptrdiff_t>(xm.Lo(xi) - base) * kBytes;
    Word v = load(p);
    const int count = xm.Hi(xi) - xm.Lo(xi);
    for (int k = 1; k < count; ++k) {
      const Word w = load(p + static_cast<ptrdiff_t>(k) * kBytes);
      v = and_op ? v & w : v | w;
    }
    store(out + static_cast<size_t>(i) * kBytes, v);
  }
}

struct Setup {
  Surface& d;
  const Surface& src;
  const Transfer& t;
  unsigned code;
  Converter& convert;
  const BrushPattern& pattern;
  int mode;
  bool shrinkX, shrinkY;
};

// Rows of a stretch between two surfaces of one format: whole rows sampled (and combined)
// byte-wise, a row repeated when the source row does not change.
void DirectStretch(DeviceContext& dst, const Setup& st, const AxisMap& xm, const AxisMap& ym) {
  const int bytes = st.d.Bpp() / 8;
  const bool and_op = st.mode == BLACKONWHITE;
  std::vector<uint8_t> combined, out;
  for (const RECT& c : dst.ClipRects()) {
    const int x0 = ClipLow(c.left, st.t.dx + xm.validBegin), x1 = ClipHigh(c.right, st.t.dx + xm.validEnd);
    const int y0 = ClipLow(c.top, st.t.dy + ym.validBegin), y1 = ClipHigh(c.bottom, st.t.dy + ym.validEnd);
    if (x0 >= x1 || y0 >= y1) continue;
    const int n = x1 - x0;
    const int64_t from = x0 - st.t.dx;
    // The source columns this span reads, for combining rows.
    const int col_lo = std::min(xm.Lo(from), xm.Lo(from + n - 1)), col_hi = std::max(xm.Hi(from), xm.Hi(from + n - 1));
    const size_t col_bytes = static_cast<size_t>(col_hi - col_lo) * bytes;
    out.resize(static_cast<size_t>(n) * bytes);
    // A copy samples straight into the destination row; other codes combine a sampled row.
    const bool copy = st.code == 0xCC;
    const uint8_t* sampled_row = nullptr;
    int sampled = -1;
    for (int y = y0; y < y1; ++y) {
      const int64_t j = y - st.t.dy;
      const int key = st.shrinkY ? ym.Lo(j) : ym.First(j);
      uint8_t* target = st.d.Row(y) + static_cast<size_t>(x0) * bytes;
      if (key == sampled) {
        if (copy) {
          std::memcpy(target, sampled_row, out.size());
        } else {
          ByteRow(st.code, target, out.data(), out.size());
        }
        continue;
      }
      const uint8_t* line = st.src.Row(ym.First(j));
      int base = 0;
      if (st.shrinkY) {
        combined.resize(col_bytes);
        std::memcpy(combined.data(), st.src.Row(ym.Lo(j)) + static_cast<size_t>(col_lo) * bytes, col_bytes);
        for (int r = ym.Lo(j) + 1; r < ym.Hi(j); ++r) {
          const uint8_t* row = st.src.Row(r) + static_cast<size_t>(col_lo) * bytes;
          and_op ? AndBytes(combined.data(), row, col_bytes) : OrBytes(combined.data(), row, col_bytes);
        }
        line = combined.data();
        base = col_lo;
      }
      uint8_t* sink = copy ? target : out.data();
      switch (bytes) {
        case 1:
          Gather<1>(sink, line, base, xm, from, n, st.shrinkX, and_op);
          break;
        case 3:
          Gather<3>(sink, line, base, xm, from, n, st.shrinkX, and_op);
          break;
        default:
          Gather<4>(sink, line, base, xm, from, n, st.shrinkX, and_op);
      }
      if (!copy) ByteRow(st.code, target, out.data(), out.size());
      sampled_row = target;
      sampled = key;
    }
  }
}

// HALFTONE: the destination pixel of the source block [xa, xb) x [ya, yb), each channel the
// block's mean rounded to nearest.
uint32_t AverageBlock(const Surface& src, const Surface& d, int xa, int xb, int ya, int yb) {
  uint64_t r = 0, g = 0, b = 0;
  for (int y = ya; y < yb; ++y) {
    for (int x = xa; x < xb; ++x) {
      const COLORREF c = src.PixelToColor(src.GetPixel(x, y));
      r += GetRValue(c);
      g += GetGValue(c);
      b += GetBValue(c);
    }
  }
  const uint64_t count = static_cast<uint64_t>(xb - xa) * static_cast<uint64_t>(yb - ya);
  auto mean = [count](uint64_t sum) { return static_cast<BYTE>((sum + count / 2) / count); };
  return d.ColorToPixel(RGB(mean(r), mean(g), mean(b)));
}

// Any pair of formats and any code: pixel values read, converted, combined and written back.
void GeneralRows(DeviceContext& dst, const Setup& st, const AxisMap& xm, const AxisMap& ym, bool one_to_one) {
  const Surface& src = st.src;
  Surface& d = st.d;
  const uint32_t mask = d.PixelMask();
  const bool averaging = st.mode == HALFTONE && (st.shrinkX || st.shrinkY) && !one_to_one;
  // Within one surface, rows are taken in the order that reads each source row before it is overwritten.
  const bool upward = &src == &d && st.t.dy > st.t.sy;
  std::vector<uint32_t> srow, drow;
  for (const RECT& c : dst.ClipRects()) {
    const int x0 = ClipLow(c.left, st.t.dx + xm.validBegin), x1 = ClipHigh(c.right, st.t.dx + xm.validEnd);
    const int y0 = ClipLow(c.top, st.t.dy + ym.validBegin), y1 = ClipHigh(c.bottom, st.t.dy + ym.validEnd);
    if (x0 >= x1 || y0 >= y1) continue;
    const int n = x1 - x0;
    srow.resize(n);
    drow.resize(n);
    for (int k = 0; k < y1 - y0; ++k) {
      const int y = upward ? y1 - 1 - k : y0 + k;
      const int64_t j = y - st.t.dy;
      if (one_to_one) {
        src.ReadSpan(ym.First(j), xm.First(x0 - st.t.dx), n, srow.data());
      } else {
        const int ya = st.shrinkY ? ym.Lo(j) : ym.First(j), yb = st.shrinkY ? ym.Hi(j) : ym.First(j) + 1;
        for (int i = 0; i < n; ++i) {
          const int64_t xi = x0 - st.t.dx + i;
          const int xa = st.shrinkX ? xm.Lo(xi) : xm.First(xi), xb = st.shrinkX ? xm.Hi(xi) : xm.First(xi) + 1;
          if (averaging) {
            srow[i] = AverageBlock(src, d, xa, xb, ya, yb);
            continue;
          }
          uint32_t v = src.GetPixel(xa, ya);
          for (int sy = ya; sy < yb; ++sy)
            for (int sx = xa; sx < xb; ++sx) {
              const uint32_t w = src.GetPixel(sx, sy);
              v = st.mode == BLACKONWHITE ? (v & w) : (v | w);
            }
          srow[i] = v;
        }
      }
      if (!st.convert.Identity() && !averaging)
        for (uint32_t& v : srow) v = st.convert(v);
      if (st.code != 0xCC) d.ReadSpan(y, x0, n, drow.data());
      RowOp(st.code, drow.data(), srow.data(), st.pattern, x0, y, n, mask);
      d.WriteSpan(y, x0, n, drow.data());
    }
  }
}

// A 1:1 transfer between surfaces of one format: each row once through the byte kernels.
void DirectRows(DeviceContext& dst, const Setup& st) {
  const Surface& src = st.src;
  Surface& d = st.d;
  const int bytes = d.Bpp() / 8;
  const Transfer& t = st.t;
  const bool upward = &src == &d && t.dy > t.sy;
  const int64_t first_x = t.dx + std::max<int64_t>(0, -t.sx),
                end_x = t.dx + std::min<int64_t>(t.sw, src.Width() - t.sx);
  const int64_t first_y = t.dy + std::max<int64_t>(0, -t.sy),
                end_y = t.dy + std::min<int64_t>(t.sh, src.Height() - t.sy);
  for (const RECT& c : dst.ClipRects()) {
    const int x0 = ClipLow(c.left, first_x), x1 = ClipHigh(c.right, end_x);
    const int y0 = ClipLow(c.top, first_y), y1 = ClipHigh(c.bottom, end_y);
    if (x0 >= x1 || y0 >= y1) continue;
    const size_t n = static_cast<size_t>(x1 - x0) * bytes;
    for (int k = 0; k < y1 - y0; ++k) {
      const int y = upward ? y1 - 1 - k : y0 + k;
      const uint8_t* s = src.Row(static_cast<int>(t.sy + (y - t.dy))) + static_cast<size_t>(t.sx + (x0 - t.dx)) * bytes;
      ByteRow(st.code, d.Row(y) + static_cast<size_t>(x0) * bytes, s, n);
    }
  }
}

}  // namespace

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
  // Only codes that read the pattern need the brush resolved (a colour search on indexed targets).
  BrushPattern pattern = Rop3UsesPattern(code) ? ResolveBrush(dst, dst.Brush()) : BrushPattern{};
  if (pattern.null) {
    pattern = BrushPattern{};
    pattern.null = false;
    pattern.solid = true;
  }
  const int mode = dst.State().stretchMode;
  const bool combine = mode == BLACKONWHITE || mode == WHITEONBLACK || mode == HALFTONE;
  const Setup st{d, src, t, code, convert, pattern, mode, t.sw > t.dw && combine, t.sh > t.dh && combine};
  // Averaging works on colours, pixel by pixel.
  const bool averaging = mode == HALFTONE && (st.shrinkX || st.shrinkY);
  const bool one_to_one = t.sw == t.dw && t.sh == t.dh && !flip_x && !flip_y;
  // Byte-wise work needs one format on both sides; within one surface only a copy (a memmove)
  // may overlap itself.
  const bool same_format = convert.Identity() && src.Bpp() == d.Bpp() && d.Bpp() >= 8;
  const bool direct = same_format && ByteWise(code) && (code == 0xCC || &src != &d) && !averaging;
  if (one_to_one && direct) return DirectRows(dst, st);
  // Only the destination pixels inside the clip box are mapped, however large the transfer.
  RECT box{0, 0, 0, 0};
  for (const RECT& c : dst.ClipRects())
    box = box.left == box.right ? c
                                : RECT{std::min(box.left, c.left), std::min(box.top, c.top),
                                       std::max(box.right, c.right), std::max(box.bottom, c.bottom)};
  const AxisMap xm = MapAxis(t.dw, t.sx, t.sw, flip_x, src.Width(), box.left - t.dx, box.right - t.dx);
  const AxisMap ym = MapAxis(t.dh, t.sy, t.sh, flip_y, src.Height(), box.top - t.dy, box.bottom - t.dy);
  if (direct && &src != &d) return DirectStretch(dst, st, xm, ym);
  GeneralRows(dst, st, xm, ym, one_to_one);
}

}  // namespace uao::gdi
