#include "apps/viewer/page_raster.h"

#include <algorithm>
#include <utility>

namespace uao::viewer {
namespace {

// The page pixel shown at screen pixel d when one page pixel becomes num / den >= 1 screen
// pixels: the one whose rounded span [round(p * num / den), round((p + 1) * num / den)) holds
// d, as the device context rounds the page coordinates of the annotations.
int64_t NearestSource(int64_t d, int64_t num, int64_t den) { return ((2 * d + 1) * den - 1) / (2 * num); }

}  // namespace

Coverage AreaCoverage(int inSize, int outSize, int64_t num, int64_t den) {
  Coverage c;
  c.first.resize(static_cast<size_t>(outSize) + 1);
  c.offsets.resize(static_cast<size_t>(outSize) + 1);
  for (int d = 0; d < outSize; ++d) {
    // In units of 1 / num page pixels the screen pixel covers [d * den, (d + 1) * den) and
    // page pixel s covers [s * num, (s + 1) * num).
    const int64_t begin = d * den;
    const int64_t end = begin + den;
    const int first = static_cast<int>(begin / num);
    c.first[static_cast<size_t>(d)] = first;
    c.offsets[static_cast<size_t>(d)] = c.weights.size();
    for (int64_t s = first; s < inSize && s * num < end; ++s) {
      const int64_t overlap = std::min(end, (s + 1) * num) - std::max(begin, s * num);
      c.weights.push_back(static_cast<uint32_t>(overlap));
    }
  }
  c.first[static_cast<size_t>(outSize)] = inSize;
  c.offsets[static_cast<size_t>(outSize)] = c.weights.size();
  return c;
}

PageRaster::PageRaster(int width, int height, std::vector<uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

void PageRaster::SetZoom(int64_t num, int64_t den) {
  if (num == num_ && den == den_ && (num >= den || !shrunk_.empty())) return;
  num_ = num;
  den_ = den;
  shrunk_.clear();
  shrunk_.shrink_to_fit();
  if (num < den) Shrink();
}

void PageRaster::Shrink() {
  const auto scaled = [&](int side) {
    return static_cast<int>(std::max<int64_t>(1, (2 * int64_t{side} * num_ + den_) / (2 * den_)));
  };
  shrunkWidth_ = scaled(width_);
  shrunkHeight_ = scaled(height_);
  const Coverage cx = AreaCoverage(width_, shrunkWidth_, num_, den_);
  const Coverage cy = AreaCoverage(height_, shrunkHeight_, num_, den_);
  shrunk_.assign(static_cast<size_t>(shrunkWidth_) * static_cast<size_t>(shrunkHeight_), kBackground);

  const auto w = static_cast<size_t>(shrunkWidth_);
  std::vector<uint32_t> row(w * 3);
  std::vector<uint64_t> sum(w * 3);
  std::vector<uint32_t> rowWeight(w);
  for (size_t d = 0; d < w; ++d) {
    uint32_t total = 0;
    for (size_t k = cx.offsets[d]; k < cx.offsets[d + 1]; ++k) total += cx.weights[k];
    rowWeight[d] = total;
  }
  for (int dy = 0; dy < shrunkHeight_; ++dy) {
    std::fill(sum.begin(), sum.end(), 0);
    uint64_t columnWeight = 0;
    const auto y = static_cast<size_t>(dy);
    for (size_t k = cy.offsets[y]; k < cy.offsets[y + 1]; ++k) {
      const uint32_t wy = cy.weights[k];
      columnWeight += wy;
      const uint32_t* src =
          &pixels_[(static_cast<size_t>(cy.first[y]) + (k - cy.offsets[y])) * static_cast<size_t>(width_)];
      for (size_t d = 0; d < w; ++d) {
        uint32_t r = 0;
        uint32_t g = 0;
        uint32_t b = 0;
        const uint32_t* s = src + cx.first[d];
        for (size_t j = cx.offsets[d]; j < cx.offsets[d + 1]; ++j, ++s) {
          const uint32_t wx = cx.weights[j];
          r += ((*s >> 16) & 0xFF) * wx;
          g += ((*s >> 8) & 0xFF) * wx;
          b += (*s & 0xFF) * wx;
        }
        sum[3 * d] += uint64_t{r} * wy;
        sum[3 * d + 1] += uint64_t{g} * wy;
        sum[3 * d + 2] += uint64_t{b} * wy;
      }
    }
    uint32_t* out = &shrunk_[y * w];
    for (size_t d = 0; d < w; ++d) {
      const uint64_t total = uint64_t{rowWeight[d]} * columnWeight;
      if (total == 0) continue;
      const auto channel = [&](size_t i) { return static_cast<uint32_t>((2 * sum[3 * d + i] + total) / (2 * total)); };
      out[d] = (channel(0) << 16) | (channel(1) << 8) | channel(2);
    }
  }
}

void PageRaster::Fill(const RECT& view, uint32_t* out, size_t stride) const {
  const auto w = static_cast<size_t>(std::max<LONG>(0, view.right - view.left));
  const bool shrunk = num_ < den_;
  const int sourceWidth = shrunk ? shrunkWidth_ : width_;
  const int sourceHeight = shrunk ? shrunkHeight_ : height_;
  const uint32_t* source = shrunk ? shrunk_.data() : pixels_.data();
  const auto sourceOf = [&](int64_t v) { return v < 0 ? -1 : shrunk ? v : NearestSource(v, num_, den_); };
  // The source column of every view column, worked out once for all rows.
  std::vector<int64_t> columns(w);
  for (size_t i = 0; i < w; ++i) {
    const int64_t sx = sourceOf(view.left + static_cast<int64_t>(i));
    columns[i] = sx < sourceWidth ? sx : -1;
  }
  for (LONG vy = view.top; vy < view.bottom; ++vy) {
    uint32_t* dst = out + static_cast<size_t>(vy - view.top) * stride;
    const int64_t sy = sourceOf(vy);
    if (sy < 0 || sy >= sourceHeight) {
      std::fill(dst, dst + w, kBackground);
      continue;
    }
    const uint32_t* src = source + static_cast<size_t>(sy) * static_cast<size_t>(sourceWidth);
    for (size_t i = 0; i < w; ++i) dst[i] = columns[i] >= 0 ? src[columns[i]] : kBackground;
  }
}

}  // namespace uao::viewer
