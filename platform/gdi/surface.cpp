/*
 * Builds pixel surfaces over packed DIB memory and reads, writes and colour-matches their pixels.
 * Create and Wrap both check their arguments, call Layout, then set the address of the top row and
 * the signed step to the next one. The pixel methods reach memory through Row, so they need not
 * know which way up the rows are stored. Coordinates and counts are not checked against the size
 * here, so callers clip first.
 */
#include "platform/gdi/surface.h"
#include "platform/win/pixel_limit.h"

#include <cstring>
#include <new>

namespace uao::gdi {
namespace {

bool ValidBpp(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32; }

}  // namespace

// Takes the row order from the sign of the height and keeps the height positive. Must run before
// ByteSize or the row pointers are used, as both need the stride: 5 pixels at 24 bits are 120
// bits, padded to 16 bytes.
void Surface::Layout(int width, int height, int bpp) {
  width_ = width;
  top_down_ = height < 0;
  height_ = top_down_ ? -height : height;
  bpp_ = bpp;
  stride_ = Stride(width, bpp);
}

std::unique_ptr<Surface> Surface::Create(int width, int height, int bpp, const RGBQUAD* colors, int color_count) {
  int rows = height < 0 ? -height : height;
  if (!ValidBpp(bpp) || width <= 0 || rows <= 0 || width > kMaxDimension || rows > kMaxDimension) return nullptr;
  if (static_cast<uint64_t>(int64_t{width} * rows) > uao::win::PixelLimit()) return nullptr;
  std::unique_ptr<Surface> s(new Surface());
  s->Layout(width, height, bpp);
  try {
    // Running out of memory becomes a null result instead of an exception.
    s->owned_.assign(s->ByteSize(), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  s->bits_ = s->owned_.data();
  // Bottom-up, the top row is stored last and the step is negative: with 3 rows of 16 bytes, row 0
  // starts at byte 32 and row 2 at byte 0.
  s->first_row_ = s->top_down_ ? s->bits_ : s->bits_ + static_cast<ptrdiff_t>(s->stride_) * (s->height_ - 1);
  s->row_step_ = s->top_down_ ? s->stride_ : -s->stride_;
  if (bpp <= 8) {
    // The table gets its full size whatever the caller passes, so a masked pixel value is a valid
    // index. A negative count copies nothing and an excess is cut off.
    s->colors_.assign(size_t{1} << bpp, RGBQUAD{0, 0, 0, 0});
    int n = color_count < 0 ? 0 : color_count;
    if (n > static_cast<int>(s->colors_.size())) n = static_cast<int>(s->colors_.size());
    if (colors) std::memcpy(s->colors_.data(), colors, sizeof(RGBQUAD) * n);
  }
  return s;
}

std::unique_ptr<Surface> Surface::Wrap(const BITMAPINFOHEADER* header, void* bits) {
  // Longer headers are accepted because they begin with the same fields; biSize then tells where
  // the colour table starts.
  if (header == nullptr || bits == nullptr || header->biSize < sizeof(BITMAPINFOHEADER)) return nullptr;
  if (header->biCompression != BI_RGB || header->biPlanes != 1) return nullptr;
  int bpp = header->biBitCount;
  int rows = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  if (!ValidBpp(bpp) || header->biWidth <= 0 || rows <= 0 || header->biWidth > kMaxDimension || rows > kMaxDimension)
    return nullptr;
  std::unique_ptr<Surface> s(new Surface());
  s->Layout(header->biWidth, header->biHeight, bpp);
  s->bits_ = static_cast<uint8_t*>(bits);
  s->first_row_ = s->top_down_ ? s->bits_ : s->bits_ + static_cast<ptrdiff_t>(s->stride_) * (s->height_ - 1);
  s->row_step_ = s->top_down_ ? s->stride_ : -s->stride_;
  if (bpp <= 8) {
    size_t full = size_t{1} << bpp;
    // A count of zero means a full table in a DIB. That many entries are read from behind the
    // header, so the caller must supply them.
    size_t used = header->biClrUsed == 0 || header->biClrUsed > full ? full : header->biClrUsed;
    s->colors_.assign(full, RGBQUAD{0, 0, 0, 0});
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(header) + header->biSize);
    std::memcpy(s->colors_.data(), table, sizeof(RGBQUAD) * used);
  }
  return s;
}

uint32_t Surface::NearestIndex(COLORREF color) const {
  int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  uint32_t best = 0;
  // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so the first entry is
  // taken. An empty table gives index 0.
  int best_distance = 1 << 30;
  for (size_t i = 0; i < colors_.size(); ++i) {
    int dr = colors_[i].rgbRed - r, dg = colors_[i].rgbGreen - g, db = colors_[i].rgbBlue - b;
    int d = dr * dr + dg * dg + db * db;
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<uint32_t>(i);
      if (d == 0) break;
    }
  }
  return best;
}

uint32_t Surface::ColorToPixel(COLORREF color) const {
  if (bpp_ >= 24) return ColorToRgb(color & 0x00FFFFFF);
  return NearestIndex(color & 0x00FFFFFF);
}

COLORREF Surface::PixelToColor(uint32_t pixel) const {
  if (bpp_ >= 24) return RgbToColor(pixel);
  // The mask drops surplus bits, so at 4 bits a value of 0x1F reads entry 15.
  const RGBQUAD& q = colors_[pixel & PixelMask()];
  return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

uint32_t Surface::GetPixel(int x, int y) const {
  const uint8_t* row = Row(y);
  switch (bpp_) {
    case 1:
      // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5.
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8:
      return row[x];
    case 24: {
      const uint8_t* p = row + ptrdiff_t{3} * x;
      return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
    }
    default: {
      uint32_t v;
      std::memcpy(&v, row + ptrdiff_t{4} * x, 4);
      // The fourth byte is not part of the pixel value; SetPixel and WriteSpan store it as zero.
      return v & 0x00FFFFFF;
    }
  }
}

void Surface::SetPixel(int x, int y, uint32_t pixel) {
  uint8_t* row = Row(y);
  switch (bpp_) {
    case 1: {
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = (pixel & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
      break;
    }
    case 4: {
      uint8_t& b = row[x >> 1];
      // Two pixels share the byte, the even x in the high half, so the neighbour's half is kept.
      b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (pixel & 0x0F)) : static_cast<uint8_t>((b & 0x0F) | (pixel << 4));
      break;
    }
    case 8:
      row[x] = static_cast<uint8_t>(pixel);
      break;
    case 24: {
      uint8_t* p = row + ptrdiff_t{3} * x;
      p[0] = static_cast<uint8_t>(pixel);
      p[1] = static_cast<uint8_t>(pixel >> 8);
      p[2] = static_cast<uint8_t>(pixel >> 16);
      break;
    }
    default: {
      uint32_t v = pixel & 0x00FFFFFF;
      std::memcpy(row + ptrdiff_t{4} * x, &v, 4);
      break;
    }
  }
}

// The depth is chosen once for the run, outside the loops. At 1 and 4 bits a run may start inside
// a byte, so those go pixel by pixel through GetPixel. A count of zero or less reads nothing.
void Surface::ReadSpan(int y, int x, int count, uint32_t* out) const {
  const uint8_t* row = Row(y);
  switch (bpp_) {
    case 8:
      for (int i = 0; i < count; ++i) out[i] = row[x + i];
      break;
    case 24: {
      const uint8_t* p = row + ptrdiff_t{3} * x;
      for (int i = 0; i < count; ++i, p += 3) out[i] = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
      break;
    }
    case 32: {
      const uint8_t* p = row + ptrdiff_t{4} * x;
      for (int i = 0; i < count; ++i, p += 4) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        out[i] = v & 0x00FFFFFF;
      }
      break;
    }
    default:
      for (int i = 0; i < count; ++i) out[i] = GetPixel(x + i, y);
  }
}

// Stores values as ReadSpan delivers them, without colour conversion; bits beyond the depth are
// dropped.
void Surface::WriteSpan(int y, int x, int count, const uint32_t* in) {
  uint8_t* row = Row(y);
  switch (bpp_) {
    case 8:
      for (int i = 0; i < count; ++i) row[x + i] = static_cast<uint8_t>(in[i]);
      break;
    case 24: {
      uint8_t* p = row + ptrdiff_t{3} * x;
      for (int i = 0; i < count; ++i, p += 3) {
        p[0] = static_cast<uint8_t>(in[i]);
        p[1] = static_cast<uint8_t>(in[i] >> 8);
        p[2] = static_cast<uint8_t>(in[i] >> 16);
      }
      break;
    }
    case 32: {
      uint8_t* p = row + ptrdiff_t{4} * x;
      for (int i = 0; i < count; ++i, p += 4) {
        uint32_t v = in[i] & 0x00FFFFFF;
        std::memcpy(p, &v, 4);
      }
      break;
    }
    default:
      for (int i = 0; i < count; ++i) SetPixel(x + i, y, in[i]);
  }
}

}  // namespace uao::gdi
