// Reading the grey level of a mask image's pixel, y counted from the top.
#pragma once

#include <gtest/gtest.h>

#include "host_bindings/image.h"

namespace uao::annotations::testing {

inline int MaskLevel(const Vemo& mask, int x, int y) {
  const BITMAPINFO* bi = mask.GetBI();
  EXPECT_EQ(bi->bmiHeader.biBitCount, 8);
  const LONG width = bi->bmiHeader.biWidth;
  const LONG height = bi->bmiHeader.biHeight;
  const auto* rows = reinterpret_cast<const BYTE*>(bi) + bi->bmiHeader.biSize + 256 * sizeof(RGBQUAD);
  const LONG stride = (width + 3) / 4 * 4;
  return rows[static_cast<size_t>(height - 1 - y) * stride + x];
}

}  // namespace uao::annotations::testing
