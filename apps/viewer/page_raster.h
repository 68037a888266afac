// The page's pixels as the view shows them at a zoom: shrunk by area averaging, so that every
// page pixel counts for the share of a screen pixel it covers (a one-pixel rule at 25 % is a
// grey line, not a gap), and enlarged by repeating the nearest page pixel.
//
// The page is held as 32-bit 0x00RRGGBB pixels, top row first. A shrunk page is made once per
// zoom and kept, so that a repaint only copies; an enlarged one is worked out for the pixels
// asked, which costs no more than copying.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/types.h"

namespace uao::viewer {

// What the view shows where there is no page.
inline constexpr uint32_t kBackground = 0x00808080;

class PageRaster {
 public:
  PageRaster() = default;
  // Pixels of width x height, top row first.
  PageRaster(int width, int height, std::vector<uint32_t> pixels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + x]; }

  // Makes the view's pixels for zoom num / den (one page pixel becomes num / den screen
  // pixels); shrinking works the shrunk page out here.
  void SetZoom(int64_t num, int64_t den);

  // Fills `out` (rows of `stride` pixels) with the view pixels of [left, right) x [top, bottom)
  // in view coordinates (the whole page at the zoom starts at 0, 0).
  void Fill(const RECT& view, uint32_t* out, size_t stride) const;

 private:
  void Shrink();

  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
  int64_t num_ = 1;
  int64_t den_ = 1;
  // The shrunk page when num < den.
  int shrunkWidth_ = 0;
  int shrunkHeight_ = 0;
  std::vector<uint32_t> shrunk_;
};

// For each of `outSize` screen pixels along one side, the page pixels it covers and how much
// of each (in units of 1/den of a page pixel): screen pixel d covers page [d * den / num,
// (d + 1) * den / num).
struct Coverage {
  std::vector<int> first;         // the first page pixel of each screen pixel, outSize + 1 entries
  std::vector<uint32_t> weights;  // per screen pixel, one weight per page pixel from `first`
  std::vector<size_t> offsets;    // where each screen pixel's weights begin, outSize + 1 entries
};
Coverage AreaCoverage(int inSize, int outSize, int64_t num, int64_t den);

}  // namespace uao::viewer
