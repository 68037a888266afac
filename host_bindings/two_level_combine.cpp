// The masked stamp's mix in one pass: each page pixel under the stamp is thresholded only
// where the mask lets the page show, and mixed straight into the stamp's bytes, so no part of
// the page is copied, converted or packed into bits first.
#include <algorithm>
#include <array>
#include <cstring>

#include "host_bindings/image.h"
#include "host_bindings/image_internal.h"
#include "host_bindings/image_rows.h"
#include "platform/gdi/surface.h"

using uao::gdi::Surface;

namespace uao::image {
namespace {

// The two-level colour (0 black, 255 white) of a page pixel from its grey level.
class PageLevels {
 public:
  PageLevels(const Surface& page, int threshold) : page_(page), threshold_(static_cast<uint32_t>(threshold)) {
    if (!page.Indexed()) return;
    for (size_t i = 0; i < page.Colors().size(); ++i) {
      const uint32_t level = Luminance(page.PixelToColor(static_cast<uint32_t>(i)));
      byIndex_[i] = level >= threshold_ ? 255 : 0;
    }
  }

  // Mixes pixels [from, to) of a stamp row over page row py from page column px + from.
  void MixRow(uint8_t* stamp, const uint8_t* mask, int from, int to, int py, int64_t px) const {
    const uint8_t* row = page_.Row(py);
    switch (page_.Bpp()) {
      case 1:
        return Mix(
            stamp, mask, from, to,
            [&](int x) {
              const int64_t at = px + x;
              return byIndex_[(row[at >> 3] >> (7 - (at & 7))) & 1];
            },
            NoRun);
      case 4:
        return Mix(
            stamp, mask, from, to,
            [&](int x) {
              const int64_t at = px + x;
              return byIndex_[(at & 1) != 0 ? row[at >> 1] & 0x0F : row[at >> 1] >> 4];
            },
            NoRun);
      case 8:
        return Mix(
            stamp, mask, from, to, [&](int x) { return byIndex_[row[px + x]]; }, EightSame<1>(row + px));
      case 24:
        return MixTrueColour<3>(stamp, mask, from, to, row + px * 3);
      default:
        return MixTrueColour<4>(stamp, mask, from, to, row + px * 4);
    }
  }

  // Pixels [from, to) of a stamp row mixed with black, as beyond the page.
  static void MixBlack(uint8_t* stamp, const uint8_t* mask, int from, int to) {
    Mix(
        stamp, mask, from, to, [](int) { return 0u; }, [](int) { return true; });
  }

 private:
  static bool NoRun(int /*x*/) { return false; }

  // Whether the eight page pixels from x are one colour.
  template <size_t kStep>
  class EightSame {
   public:
    explicit EightSame(const uint8_t* row) : row_(row) {}
    bool operator()(int x) const { return EightOfOneColour<kStep>(row_ + static_cast<ptrdiff_t>(x) * kStep); }

   private:
    const uint8_t* row_;
  };

  // The rule of CombineImage for a page colour of equal channels v, taken run by run: most of
  // a stamp's mask is either wholly picture (0) or wholly page (255), and where it is the
  // page, a document's page mostly holds runs of one colour, laid eight pixels at a time.
  template <class Level, class Same>
  static void Mix(uint8_t* stamp, const uint8_t* mask, int from, int to, Level level, Same eightSame) {
    int x = from;
    while (x < to) {
      const uint32_t w = mask[x];
      if (w == 0) {
        ++x;
        for (uint64_t eight = 0; x + 8 <= to; x += 8) {
          std::memcpy(&eight, mask + x, 8);
          if (eight != 0) break;
        }
        continue;
      }
      if (w == 255) {
        int end = x + 1;
        for (uint64_t eight = 0; end + 8 <= to; end += 8) {
          std::memcpy(&eight, mask + end, 8);
          if (eight != ~uint64_t{0}) break;
        }
        while (end < to && mask[end] == 255) ++end;
        uint8_t* out = stamp + size_t{3} * static_cast<size_t>(x);
        // Four bytes a pixel, the fourth rewritten by the next one; the last pixel takes three.
        auto pixel = [&](int at, uint8_t* to) {
          const uint32_t word = level(at) * 0x010101u;
          std::memcpy(to, &word, 4);
        };
        for (; x + 8 < end; x += 8, out += 24) {
          if (eightSame(x)) {
            std::memset(out, static_cast<int>(level(x)), 24);
            continue;
          }
#pragma GCC unroll 8
          for (int k = 0; k < 8; ++k) pixel(x + k, out + size_t{3} * static_cast<size_t>(k));
        }
        for (; x + 1 < end; ++x, out += 3) pixel(x, out);
        std::memset(out, static_cast<int>(level(x)), 3);
        ++x;
        continue;
      }
      const uint32_t v = level(x);
      uint8_t* out = stamp + size_t{3} * static_cast<size_t>(x);
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((out[c] * (255 - w) + v * w + 127) / 255);
      ++x;
    }
  }

  template <int kStep>
  void MixTrueColour(uint8_t* stamp, const uint8_t* mask, int from, int to, const uint8_t* row) const {
    // The level compared as a sum, without the division.
    const uint32_t least = threshold_ << 8;
    Mix(
        stamp, mask, from, to,
        [&](int x) {
          const uint8_t* p = row + static_cast<ptrdiff_t>(x) * kStep;
          return 77u * p[2] + 150u * p[1] + 29u * p[0] + 128u >= least ? 255u : 0u;
        },
        EightSame<kStep>(row));
  }

  const Surface& page_;
  uint32_t threshold_;
  std::array<uint32_t, 256> byIndex_{};
};

}  // namespace

bool CombineOverTwoLevelPage(Vemo& stamp, const Vemo& mask, const Vemo& page, const RECT& pos, int threshold) {
  if (stamp.surface_ == nullptr || mask.surface_ == nullptr || page.surface_ == nullptr) return false;
  Surface& s = *stamp.surface_;
  const Surface& m = *mask.surface_;
  const Surface& p = *page.surface_;
  const int64_t width = int64_t{pos.right} - pos.left, height = int64_t{pos.bottom} - pos.top;
  if (s.Bpp() != 24 || TypeOf(m) != 5 || s.Width() != width || s.Height() != height || m.Width() != width ||
      m.Height() != height || threshold < 0 || threshold > 255) {
    return false;
  }
  const PageLevels levels(p, threshold);
  // The stamp columns over the page; the others lie beyond it.
  const auto inFrom = static_cast<int>(std::clamp<int64_t>(-int64_t{pos.left}, 0, width));
  const auto inTo = static_cast<int>(std::clamp<int64_t>(int64_t{p.Width()} - pos.left, inFrom, width));
  for (int y = 0; y < s.Height(); ++y) {
    uint8_t* row = s.Row(y);
    const uint8_t* weights = m.Row(y);
    const int64_t py = int64_t{pos.top} + y;
    if (py < 0 || py >= p.Height()) {
      PageLevels::MixBlack(row, weights, 0, s.Width());
      continue;
    }
    PageLevels::MixBlack(row, weights, 0, inFrom);
    levels.MixRow(row, weights, inFrom, inTo, static_cast<int>(py), pos.left);
    PageLevels::MixBlack(row, weights, inTo, s.Width());
  }
  return true;
}

}  // namespace uao::image
