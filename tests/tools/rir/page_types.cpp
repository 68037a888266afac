/*
 * Supplies the page types as a table of pixel formats, colour tables and band values, and draws
 * the banded page for one of them. The band values depend on the table beside them: 0, 1 and 3
 * pick black, white and grey 100 from the colour table, while a grey ramp has white at its last
 * index. Tests pick types by position, so the order of the list matters.
 */
#include "tests/tools/rir/page_types.h"

namespace uao::rir::testing {
namespace {

RGBQUAD Rgb(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }

std::vector<RGBQUAD> ColourTable(size_t size) {
  std::vector<RGBQUAD> table = {Rgb(0, 0, 0),      Rgb(255, 255, 255), Rgb(255, 255, 160), Rgb(100, 100, 100),
                                Rgb(100, 100, 63), Rgb(255, 0, 0),     Rgb(0, 0, 255),     Rgb(0, 128, 0),
                                Rgb(0, 0, 128),    Rgb(128, 0, 128),   Rgb(0, 128, 128),   Rgb(128, 0, 0),
                                Rgb(64, 0, 64),    Rgb(0, 64, 0),      Rgb(32, 0, 96),     Rgb(0, 32, 64)};
  // Sixteen entries are listed; a table of 256 repeats (0, 128, 0) from index 16 on.
  table.resize(size, Rgb(0, 128, 0));
  return table;
}

std::vector<RGBQUAD> GreyTable(int levels) {
  std::vector<RGBQUAD> table;
  for (int i = 0; i < levels; ++i) {
    // Sixteen levels step by 17, so index 6 gives 102; with 256 levels the index is the level
    // itself.
    const auto g = static_cast<BYTE>(i * 255 / (levels - 1));
    table.push_back(Rgb(g, g, g));
  }
  return table;
}

}  // namespace

const std::vector<PageType>& PageTypes() {
  static const std::vector<PageType> types = {
      {"TwoLevel", 1, {Rgb(0, 0, 0), Rgb(255, 255, 255)}, 1, 0, 1},
      {"Colour4", 4, ColourTable(16), 1, 0, 3},
      {"Grey4", 4, GreyTable(16), 15, 0, 6},
      {"Grey8", 8, GreyTable(256), 255, 0, 100},
      {"Colour8", 8, ColourTable(256), 1, 0, 3},
      {"Rgb24", 24, {}, RGB(255, 255, 255), 0, RGB(100, 100, 100)},
      {"Rgb32", 32, {}, RGB(255, 255, 255), 0, RGB(100, 100, 100)},
  };
  return types;
}

Picture MakeBandedPage(const PageType& type) {
  return MakePage(kTypeWidth, kTypeHeight, type.bitCount, type.table, [&](int x, int) {
    if (x < kBlackBand) return type.white;
    return x < kGreyBand ? type.black : type.grey;
  });
}

}  // namespace uao::rir::testing
