// Runs of ink: the pixels a monochrome picture (a glyph) sets, row by row, so that painting it
// fills spans instead of testing every pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace uao::gdi {

// Pixels [x0, x1) of row y, relative to the picture's top-left corner.
struct InkRun {
  int y;
  int x0;
  int x1;
};

// The runs of coverage values of at least 128 in a w x h picture, rows in order.
std::vector<InkRun> InkRunsOf(const uint8_t* coverage, int w, int h);

}  // namespace uao::gdi
