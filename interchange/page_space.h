// Page pixels (origin top left, one unit a pixel) against the formats' user space (origin
// bottom left, one unit a point).
#pragma once

#include "interchange/exchange_annotation.h"

namespace uao::interchange {

struct PageSpace {
  double heightPx = 0;
  int dpi = 300;

  double Scale() const { return 72.0 / dpi; }
  double X(double px) const { return px * Scale(); }
  double Y(double py) const { return (heightPx - py) * Scale(); }
  double PxX(double x) const { return x / Scale(); }
  double PxY(double y) const { return heightPx - y / Scale(); }
};

}  // namespace uao::interchange
