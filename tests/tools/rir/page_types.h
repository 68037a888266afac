// The page types the render and burn tests run on: one of every image type, each a 64 x 48
// page whose left half is white, then a black band (x 32 to 47), then a grey band (x 48 on:
// level 100, or 102 where only sixteen greys exist, or white on a two-level page).
#pragma once

#include <string>
#include <vector>

#include "tests/tools/rir/picture_files.h"

namespace uao::rir::testing {

inline constexpr int kTypeWidth = 64;
inline constexpr int kTypeHeight = 48;
inline constexpr int kBlackBand = 32;
inline constexpr int kGreyBand = 48;

struct PageType {
  std::string name;
  int bitCount;
  std::vector<RGBQUAD> table;
  // Pixel values (indices, or COLORREFs in true colour) of the three bands.
  uint32_t white;
  uint32_t black;
  uint32_t grey;
};

// Two-level, 4-bit colour, 4-bit grey, 8-bit grey ramp, 8-bit colour, 24 and 32 bits. The
// colour tables start with black, white, (255, 255, 160), grey 100, (100, 100, 63), red and
// blue, then colours far from all of those: (0, 128, 0) first.
const std::vector<PageType>& PageTypes();

Picture MakeBandedPage(const PageType& type);

}  // namespace uao::rir::testing
