// Packing two-level rows from grey levels, eight levels a byte: every threshold compared at and
// beside each level, rows that start and end inside a byte, the row's other bits kept.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "host_bindings/image_rows.h"

namespace uao::image {
namespace {

TEST(PackTwoLevel, SetsEachPixelByItsLevelAndKeepsTheOtherBits) {
  std::mt19937 random(3);
  for (const uint32_t threshold : {0u, 1u, 127u, 128u, 129u, 200u, 255u, 256u}) {
    for (const bool high : {true, false}) {
      for (const int x : {0, 1, 5, 8, 13}) {
        for (const int n : {0, 1, 7, 8, 9, 23, 64, 70}) {
          // Levels at, just below and just above the threshold, and anywhere.
          std::vector<uint8_t> levels(static_cast<size_t>(n));
          for (uint8_t& level : levels) {
            const int pick = static_cast<int>(random() % 4);
            const int near = static_cast<int>(threshold) + pick - 1;
            level = static_cast<uint8_t>(pick == 3 || near < 0 || near > 255 ? random() % 256 : near);
          }
          std::vector<uint8_t> row(12);
          for (uint8_t& b : row) b = static_cast<uint8_t>(random());
          std::vector<uint8_t> expected = row;
          for (int i = 0; i < n; ++i) {
            const int at = x + i;
            const bool on = (levels[static_cast<size_t>(i)] >= threshold) == high;
            const auto bit = static_cast<uint8_t>(0x80 >> (at % 8));
            auto& byte = expected[static_cast<size_t>(at / 8)];
            byte = static_cast<uint8_t>(on ? byte | bit : byte & ~bit);
          }
          PackTwoLevel(levels.data(), n, threshold, high, row.data(), x);
          EXPECT_EQ(row, expected) << "threshold " << threshold << ", x " << x << ", n " << n << ", high " << high;
        }
      }
    }
  }
}

}  // namespace
}  // namespace uao::image
