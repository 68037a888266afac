// Coordinates worked out from a file's values can leave the int range; they are held at its
// ends rather than wrapped.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace uao::annotations {

inline int ClampToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The extent from one coordinate to another (negative when inverted).
inline int ExtentOf(int from, int to) { return ClampToInt(int64_t{to} - from); }

}  // namespace uao::annotations
