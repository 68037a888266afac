// Bounds on what an imported annotation may ask for, so a hostile file costs bounded memory
// and every coordinate fits the annotation's 32-bit fields.
#pragma once

#include <cmath>
#include <cstddef>

#include "interchange/exchange_annotation.h"

namespace uao::interchange {

inline constexpr size_t kMaxInkPoints = 1'000'000;
// Pages are at most 65535 pixels a side; anything far beyond cannot be on one.
inline constexpr double kMaxCoordinate = 1 << 20;

inline bool SaneCoordinate(double v) { return std::isfinite(v) && std::abs(v) <= kMaxCoordinate; }

inline bool SaneRect(const RectPx& r) {
  return SaneCoordinate(r.left) && SaneCoordinate(r.top) && SaneCoordinate(r.right) && SaneCoordinate(r.bottom);
}

}  // namespace uao::interchange
