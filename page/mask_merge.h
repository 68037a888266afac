// Laying what DrawToMask hands back into a page image by the rules that burn.h gives.
#pragma once

#include "host_bindings/image.h"
#include "platform/win/types.h"

namespace uao::page {

enum class InkMode {
  kLay,   // the ink covers the page as far as the mask reaches
  kTint,  // the page is seen through the ink colour
};

struct Ink {
  COLORREF color;
  InkMode mode;
};

// Merges an 8-bit grey mask (type 5) with its top-left corner at `at` on the page, clipped to
// the page. False, with the page unchanged, when either image is not one this can merge.
bool MergeGreyMask(Vemo& page, const Vemo& mask, POINT at, Ink ink);

// Stretches the picture into `place` (normalised) by nearest neighbour, page pixel (x, y)
// taking picture pixel ((2 dx + 1) * width / (2 * place width), likewise for rows) with dx the
// distance from place's left, and converts it to the page's pixel format. Only the part on the
// page is sampled and converted, so a huge place costs no more than the page. False when an
// image cannot be made or place is empty.
bool MergePicture(Vemo& page, const Vemo& picture, const RECT& place);

}  // namespace uao::page
