// What the graphics benchmarks share: an A4 page at 300 dpi or a 500 x 300 rectangle on it,
// surfaces with DCs, and pixman and cairo images over the very same pixels.
#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <cstdint>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace uao::gdi::bench {

constexpr int kPageWidth = 2480;
constexpr int kPageHeight = 3508;

// The area a benchmark works on: the whole page or a 500 x 300 rectangle inside it.
struct Area {
  int x, y, w, h;
};
constexpr Area kPage{0, 0, kPageWidth, kPageHeight};
constexpr Area kRect{400, 600, 500, 300};
inline Area AreaOf(const benchmark::State& state) { return state.range(1) == 0 ? kPage : kRect; }

// A top-down page of the given depth with a DC over it, so that its rows follow each other as
// pixman and cairo expect them.
class Page {
 public:
  explicit Page(int bpp, int width = kPageWidth, int height = kPageHeight);
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  HDC Hdc() const { return hdc_; }
  Surface& Pixels() { return *surface_; }
  uint8_t* Row(int y) { return surface_->Row(y); }
  int Stride() const { return surface_->StrideBytes(); }
  // A pixman image over the page's bits: a8 for 8 bits, r8g8b8 for 24, x8r8g8b8 for 32.
  pixman_image_t* Pixman();

 private:
  std::unique_ptr<Surface> surface_;
  HDC hdc_;
  pixman_image_t* pixman_ = nullptr;
};

// The bytes of an area as one block when its rows cover whole page rows that follow each
// other, so that a limit can touch them in one call; null otherwise.
inline uint8_t* WholeRows(Page& page, const Area& a, int bpp) {
  const bool whole = a.x == 0 && int64_t{a.w} * bpp / 8 == page.Stride();
  return whole ? page.Row(a.y) : nullptr;
}

// Bytes processed by one pass over an area at a depth.
inline int64_t AreaBytes(const Area& a, int bpp) { return int64_t{a.w} * a.h * bpp / 8; }

// The table's arguments: depth, then page (0) or rectangle (1).
void DepthsAndAreas(benchmark::internal::Benchmark* b, std::initializer_list<int> depths);

}  // namespace uao::gdi::bench
