// The size of a mask image made from an annotation's rectangle.
//
// Rectangles come from files and hosts, so their extents are worked out in 64 bits and a mask
// larger than the image object allows on a side is refused instead of wrapping.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"

namespace uao::annotations {

// The largest side of a mask, in pixels.
inline constexpr int64_t kMaxMaskSide = 32767;

struct MaskSize {
  LONG width;
  LONG height;
};

// The normalised rectangle's width and height, each plus extra (a margin on both sides is
// 2 × margin), or nothing when a side would be below 1 or above kMaxMaskSide.
inline std::optional<MaskSize> MaskSizeOf(const RECT& rc, int64_t extra) {
  const int64_t width = (rc.right > rc.left ? int64_t{rc.right} - rc.left : int64_t{rc.left} - rc.right) + extra;
  const int64_t height = (rc.bottom > rc.top ? int64_t{rc.bottom} - rc.top : int64_t{rc.top} - rc.bottom) + extra;
  if (width < 1 || height < 1 || width > kMaxMaskSide || height > kMaxMaskSide) return std::nullopt;
  return MaskSize{static_cast<LONG>(width), static_cast<LONG>(height)};
}

}  // namespace uao::annotations
