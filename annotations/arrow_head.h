// The arrow head of a line: a right isosceles triangle with its tip at the line's end, its base
// perpendicular to the line at distance L inside it and 2L wide.
#pragma once

#include <array>

#include "platform/win/types.h"

namespace uao::annotations {

// Heads longer than this are drawn this long, so that no corner can leave the coordinate range.
inline constexpr int kMaxArrowLength = 32767;

// L for a pen width: the width when it exceeds 3 (at most kMaxArrowLength), else 4.
int ArrowLength(int penWidth);

// The triangle tip, tip + (n(L·ux − L·uy), n(L·ux + L·uy)), tip + (n(L·ux + L·uy), n(L·uy − L·ux)),
// where (ux, uy) is the unit vector from the tip into the line and n rounds halves away from
// zero. Corners beyond the coordinate range are held at its ends.
std::array<POINT, 3> ArrowHead(POINT tip, double ux, double uy, int length);

}  // namespace uao::annotations
