// The pixel operations of the image object: scaling, grey conversion, copying, combining
// through a mask and clearing.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "host_bindings/image.h"
#include "host_bindings/image_internal.h"
#include "host_bindings/image_rows.h"
#include "platform/gdi/surface.h"
#include "platform/win/global_memory.h"

using uao::gdi::Surface;
using namespace uao::image;

namespace {

// A rectangle in 64 bits, so that clipping arbitrary coordinates cannot overflow.
struct Span2D {
  int64_t left, top, right, bottom;
  // Right and bottom are exclusive, so edges that meet enclose nothing.
  bool Empty() const { return right <= left || bottom <= top; }
};

// Rectangles that do not meet give crossed edges, which Empty reports; further intersections keep
// them crossed.
Span2D Intersect(const Span2D& a, const Span2D& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

Span2D Bounds(const Surface& s) { return {0, 0, s.Width(), s.Height()}; }

Span2D FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// A null rectangle stands for the whole image and passes. A rectangle of zero width or height
// passes too and later counts as a successful operation on nothing.
bool Inverted(const RECT* r) { return r != nullptr && (r->right < r->left || r->bottom < r->top); }

// Masks are drawn on two-level canvases and made 8-bit at the same size: each byte of eight
// pixels becomes eight bytes through a table made once. Nothing when the images are not of
// that kind; else RescaleImage's result.
std::optional<int> ExpandBitsToBytes(const Surface& from, Surface& to, const PixelConverter& convert,
                                     const Progress& report) {
  if (from.Bpp() != 1 || to.Bpp() != 8 || from.Width() != to.Width() || from.Height() != to.Height()) {
    return std::nullopt;
  }
  const auto off = static_cast<uint8_t>(convert(0));
  const auto on = static_cast<uint8_t>(convert(1));
  std::array<std::array<uint8_t, 8>, 256> expanded{};
  for (size_t byte = 0; byte < expanded.size(); ++byte) {
    for (int bit = 0; bit < 8; ++bit)
      expanded[byte][static_cast<size_t>(bit)] = ((byte >> (7 - bit)) & 1) != 0 ? on : off;
  }
  const auto width = static_cast<size_t>(from.Width());
  // A mask is mostly blank: eight source bytes of one value become 64 bytes of one level.
  for (int y = 0; y < from.Height(); ++y) {
    const uint8_t* in = from.Row(y);
    uint8_t* out = to.Row(y);
    size_t x = 0;
    while (x + 64 <= width) {
      uint64_t eight = 0;
      std::memcpy(&eight, in + x / 8, 8);
      if (eight == 0 || eight == ~uint64_t{0}) {
        size_t end = x + 64;
        for (uint64_t next = 0; end + 64 <= width; end += 64) {
          std::memcpy(&next, in + end / 8, 8);
          if (next != eight) break;
        }
        std::memset(out + x, eight == 0 ? off : on, end - x);
        x = end;
        continue;
      }
      for (size_t k = 0; k < 64; k += 8) std::memcpy(out + x + k, expanded[in[(x + k) / 8]].data(), 8);
      x += 64;
    }
    for (; x + 8 <= width; x += 8) std::memcpy(out + x, expanded[in[x / 8]].data(), 8);
    if (x < width) std::memcpy(out + x, expanded[in[x / 8]].data(), width - x);
    if (!report.Row(y + 1)) return 0;
  }
  return 1;
}

// Between images of one whole-byte format, nearest sampling copies each pixel's bytes; a row
// whose source row repeats is the previous row again.
std::optional<int> SampleBytes(const Surface& from, Surface& to, const PixelConverter& convert,
                               const Progress& report) {
  // Depths of 1 and 4 bits share bytes between pixels, so they cannot be copied this way.
  if (!convert.Identity() || from.Bpp() != to.Bpp() || from.Bpp() % 8 != 0) return std::nullopt;
  const auto pixelBytes = static_cast<size_t>(from.Bpp() / 8);
  const int64_t sw = from.Width(), sh = from.Height(), dw = to.Width(), dh = to.Height();
  std::vector<size_t> columns(static_cast<size_t>(dw));
  // Each target column takes the source column under its centre: 4 to 2 columns picks 1 and 3, 2
  // to 4 picks 0, 0, 1, 1. The quotient stays below sw, and the factor pixelBytes turns it into a
  // byte offset.
  for (int64_t x = 0; x < dw; ++x)
    columns[static_cast<size_t>(x)] = static_cast<size_t>((2 * x + 1) * sw / (2 * dw)) * pixelBytes;
  const auto rowBytes = static_cast<size_t>(dw) * pixelBytes;
  int64_t previous = -1;
  for (int y = 0; y < to.Height(); ++y) {
    const int64_t sy = (2 * int64_t{y} + 1) * sh / (2 * dh);
    uint8_t* out = to.Row(y);
    // `previous` starts at -1, which no source row equals, so row y - 1 exists whenever this
    // branch runs.
    if (sy == previous) {
      std::memcpy(out, to.Row(y - 1), rowBytes);
    } else {
      const uint8_t* in = from.Row(static_cast<int>(sy));
      for (size_t x = 0; x < columns.size(); ++x) std::memcpy(out + x * pixelBytes, in + columns[x], pixelBytes);
      previous = sy;
    }
    if (!report.Row(y + 1)) return 0;
  }
  return 1;
}

// CombineImage on a 24-bit stamp, whose pixels are the colours' bytes: each row's weights and
// page colours are read once and mixed straight into the stamp's bytes.
int CombineTrueColour(Surface& stamp, const Surface& page, const Surface& weights, const Span2D& area, int64_t ax,
                      int64_t ay, const Progress& report) {
  const GreyRows levels(weights);
  const ColourRows colours(page);
  const auto width = static_cast<int>(area.right - area.left);
  const auto left = static_cast<int>(area.left);
  std::vector<uint8_t> w(static_cast<size_t>(width)), p(size_t{3} * w.size());
  for (auto y = static_cast<int>(area.top); y < area.bottom; ++y) {
    levels.Read(y, left, width, w.data());
    colours.Read(static_cast<int>(y + ay), static_cast<int>(left + ax), width, p.data());
    uint8_t* s = stamp.Row(y) + size_t{3} * static_cast<size_t>(left);
    for (size_t i = 0; i < w.size(); ++i) {
      const uint32_t weight = w[i];
      if (weight == 0) continue;
      uint8_t* out = s + 3 * i;
      const uint8_t* in = p.data() + 3 * i;
      if (weight == 255) {
        std::memcpy(out, in, 3);
        continue;
      }
      // The three channels in 16-bit lanes of one word, each mixed as (v + 127) / 255 with
      // v + 127 at most 65152: (u + (u >> 8) + 1) >> 8 is that quotient below 65535, and no
      // lane carries into the next.
      constexpr uint64_t kLow = 0x00FF00FF00FFull, kOnes = 0x000100010001ull;
      auto lanes = [](const uint8_t* b) { return b[0] | uint64_t{b[1]} << 16 | uint64_t{b[2]} << 32; };
      const uint64_t u = lanes(out) * (255 - weight) + lanes(in) * weight + 127 * kOnes;
      const uint64_t q = ((u + ((u >> 8) & kLow) + kOnes) >> 8) & kLow;
      out[0] = static_cast<uint8_t>(q);
      out[1] = static_cast<uint8_t>(q >> 16);
      out[2] = static_cast<uint8_t>(q >> 32);
    }
    if (!report.Row(static_cast<int>(y - area.top + 1))) return 0;
  }
  return 1;
}

// Into a grey (type 5) or two-level (type 0) image of the same size, a pixel's value is its
// grey level, or that level thresholded at 128: rows of levels read straight from the source.
std::optional<int> ConvertToGreyLevels(const Surface& from, Surface& to, const Progress& report) {
  const int type = TypeOf(to);
  if ((type != 5 && type != 0) || from.Width() != to.Width() || from.Height() != to.Height()) return std::nullopt;
  const GreyRows levels(from);
  const bool whiteIsOne = type == 0 && to.Colors()[0].rgbRed == 0;
  std::vector<uint8_t> row(type == 0 ? static_cast<size_t>(from.Width()) : 0);
  for (int y = 0; y < from.Height(); ++y) {
    if (type == 5) {
      levels.Read(y, 0, from.Width(), to.Row(y));
    } else {
      levels.Read(y, 0, from.Width(), row.data());
      PackTwoLevel(row.data(), to.Width(), 128, whiteIsOne, to.Row(y), 0);
    }
    if (!report.Row(y + 1)) return 0;
  }
  return 1;
}

}  // namespace

int Vemo::RescaleImage(Vemo* src, VemProgress progress, int first, int last) {
  if (src == nullptr || src->surface_ == nullptr || surface_ == nullptr) return 0;
  if (src == this) return 1;
  const Surface& from = *src->surface_;
  Surface& to = *surface_;
  const PixelConverter convert(from, to);
  const int64_t sw = from.Width(), sh = from.Height(), dw = to.Width(), dh = to.Height();
  std::vector<int> columns(static_cast<size_t>(dw));
  for (int64_t x = 0; x < dw; ++x) columns[static_cast<size_t>(x)] = static_cast<int>((2 * x + 1) * sw / (2 * dw));
  std::vector<uint32_t> in(static_cast<size_t>(sw)), out(static_cast<size_t>(dw));
  const Progress report(progress, first, last, to.Height());
  if (const std::optional<int> expanded = ExpandBitsToBytes(from, to, convert, report)) return *expanded;
  if (const std::optional<int> sampled = SampleBytes(from, to, convert, report)) return *sampled;
  if (!convert.Identity()) {
    if (const std::optional<int> grey = ConvertToGreyLevels(from, to, report)) return *grey;
  }
  int loaded = -1;
  for (int y = 0; y < to.Height(); ++y) {
    const auto sy = static_cast<int>((2 * int64_t{y} + 1) * sh / (2 * dh));
    if (sy != loaded) {
      from.ReadSpan(sy, 0, from.Width(), in.data());
      loaded = sy;
    }
    for (size_t x = 0; x < out.size(); ++x) out[x] = convert(in[static_cast<size_t>(columns[x])]);
    to.WriteSpan(y, 0, to.Width(), out.data());
    if (!report.Row(y + 1)) return 0;
  }
  return 1;
}

int Vemo::ConvertTo256Gray(VemProgress progress, int first, int last) {
  if (surface_ == nullptr) return 0;
  if (TypeOf(*surface_) == 5) return 1;
  const Surface& from = *surface_;
  HGLOBAL block = NewImageBlock(8, from.Width(), from.Height(), nullptr, 0, static_cast<LONG>(GetDpmX()),
                                static_cast<LONG>(GetDpmY()));
  if (block == nullptr) return 0;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  try {
    auto grey = Surface::Wrap(reinterpret_cast<BITMAPINFOHEADER*>(bytes),
                              bytes + sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    const GreyRows levels(from);
    const Progress report(progress, first, last, from.Height());
    for (int y = 0; y < from.Height(); ++y) {
      levels.Read(y, 0, from.Width(), grey->Row(y));
      if (!report.Row(y + 1)) {
        GlobalUnlock(block);
        GlobalFree(block);
        return 0;
      }
    }
  } catch (...) {
    GlobalUnlock(block);
    GlobalFree(block);
    throw;
  }
  GlobalUnlock(block);
  AdoptMade(block);
  return 1;
}

int Vemo::CopyRect(Vemo* src, POINT* at, RECT* srcRect, int mode) {
  if (src == nullptr || src->surface_ == nullptr || surface_ == nullptr || mode != 0 || Inverted(srcRect)) return 0;
  const Surface& from = *src->surface_;
  Surface& to = *surface_;
  const Span2D wanted = srcRect != nullptr ? FromRect(*srcRect) : Bounds(from);
  const int64_t dx = (at != nullptr ? at->x : 0) - wanted.left;
  const int64_t dy = (at != nullptr ? at->y : 0) - wanted.top;
  // The source pixels whose places lie inside this image.
  const Span2D target = Bounds(to);
  const Span2D part = Intersect(Intersect(wanted, Bounds(from)),
                                {target.left - dx, target.top - dy, target.right - dx, target.bottom - dy});
  if (part.Empty()) return 1;
  const PixelConverter convert(from, to);
  const auto width = static_cast<int>(part.right - part.left);
  const auto rows = static_cast<size_t>(part.bottom - part.top);
  // Between two images of one whole-byte format the pixels are the bytes.
  if (src != this && convert.Identity() && from.Bpp() == to.Bpp() && from.Bpp() % 8 == 0) {
    const auto pixelBytes = static_cast<size_t>(from.Bpp() / 8);
    for (size_t r = 0; r < rows; ++r) {
      const int y = static_cast<int>(part.top) + static_cast<int>(r);
      std::memcpy(to.Row(static_cast<int>(y + dy)) + static_cast<size_t>(part.left + dx) * pixelBytes,
                  from.Row(y) + static_cast<size_t>(part.left) * pixelBytes, static_cast<size_t>(width) * pixelBytes);
    }
    return 1;
  }
  if (src != this && convert.Identity() && from.Bpp() == 1) {
    for (size_t r = 0; r < rows; ++r) {
      const int y = static_cast<int>(part.top) + static_cast<int>(r);
      CopyBits(from.Row(y), part.left, to.Row(static_cast<int>(y + dy)), part.left + dx, width);
    }
    return 1;
  }
  // Read everything first, so a copy within one image may overlap.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * rows);
  for (size_t r = 0; r < rows; ++r)
    from.ReadSpan(static_cast<int>(part.top) + static_cast<int>(r), static_cast<int>(part.left), width,
                  pixels.data() + r * static_cast<size_t>(width));
  if (!convert.Identity())
    for (uint32_t& v : pixels) v = convert(v);
  for (size_t r = 0; r < rows; ++r)
    to.WriteSpan(static_cast<int>(part.top + dy) + static_cast<int>(r), static_cast<int>(part.left + dx), width,
                 pixels.data() + r * static_cast<size_t>(width));
  return 1;
}

int Vemo::CombineImage(Vemo* background, Vemo* mask, POINT* at, RECT* part, VemProgress progress, int first, int last) {
  if (background == nullptr || background->surface_ == nullptr || mask == nullptr || mask->surface_ == nullptr ||
      surface_ == nullptr || background == this || mask == this || Inverted(part))
    return 0;
  Surface& stamp = *surface_;
  const Surface& page = *background->surface_;
  const Surface& weights = *mask->surface_;
  const int64_t ax = at != nullptr ? at->x : 0;
  const int64_t ay = at != nullptr ? at->y : 0;
  const Span2D area =
      Intersect(Intersect(Intersect(part != nullptr ? FromRect(*part) : Bounds(stamp), Bounds(stamp)), Bounds(weights)),
                {-ax, -ay, page.Width() - ax, page.Height() - ay});
  if (area.Empty()) return 1;
  const auto width = static_cast<int>(area.right - area.left);
  const auto left = static_cast<int>(area.left);
  const Progress report(progress, first, last, static_cast<int>(area.bottom - area.top));
  if (stamp.Bpp() == 24) return CombineTrueColour(stamp, page, weights, area, ax, ay, report);
  const PixelMapper toStamp(stamp);
  const PixelConverter pageToStamp(page, stamp);
  const GreyReader level(weights);
  std::vector<uint32_t> s(static_cast<size_t>(width)), p(s.size()), m(s.size());
  for (auto y = static_cast<int>(area.top); y < area.bottom; ++y) {
    stamp.ReadSpan(y, left, width, s.data());
    page.ReadSpan(static_cast<int>(y + ay), static_cast<int>(left + ax), width, p.data());
    weights.ReadSpan(y, left, width, m.data());
    for (size_t i = 0; i < s.size(); ++i) {
      const uint32_t w = level(m[i]);
      if (w == 0) continue;
      if (w == 255) {
        s[i] = pageToStamp(p[i]);
        continue;
      }
      const COLORREF a = stamp.PixelToColor(s[i]), b = page.PixelToColor(p[i]);
      auto mix = [w](uint32_t x, uint32_t z) { return static_cast<BYTE>((x * (255 - w) + z * w + 127) / 255); };
      s[i] = toStamp(
          RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b))));
    }
    stamp.WriteSpan(y, left, width, s.data());
    if (!report.Row(static_cast<int>(y - area.top + 1))) return 0;
  }
  return 1;
}

int Vemo::Clear(LONGLONG value) {
  if (surface_ == nullptr) return 0;
  const std::optional<uint32_t> pixel = PixelOfValue(*surface_, value);
  if (!pixel) return 0;
  if (surface_->Height() == 0) return 1;
  const auto bytes = static_cast<size_t>(uao::gdi::Surface::Stride(surface_->Width(), surface_->Bpp()));
  // Every row ends in the top row's padding. At 8 bits the rows are one run of the pixel's
  // byte, set at once, with that padding put back.
  if (surface_->Bpp() == 8) {
    const auto width = static_cast<size_t>(surface_->Width());
    std::array<uint8_t, 3> padding{};
    std::memcpy(padding.data(), surface_->Row(0) + width, bytes - width);
    std::memset(surface_->Bits(), static_cast<int>(*pixel), bytes * static_cast<size_t>(surface_->Height()));
    // At most three bytes a row: stored one by one, not through a call.
    for (size_t i = width; i < bytes; ++i) {
      for (int y = 0; y < surface_->Height(); ++y) surface_->Row(y)[i] = padding[i - width];
    }
    return 1;
  }
  std::vector<uint32_t> row(static_cast<size_t>(surface_->Width()), *pixel);
  // One row is encoded; the others are its bytes.
  surface_->WriteSpan(0, 0, surface_->Width(), row.data());
  for (int y = 1; y < surface_->Height(); ++y) std::memcpy(surface_->Row(y), surface_->Row(0), bytes);
  return 1;
}
