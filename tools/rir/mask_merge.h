// Laying a grey mask into a page image by the rules that page_burn.h gives.
#pragma once

#include "host_bindings/image.h"
#include "platform/win/types.h"

namespace uao::rir {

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

}  // namespace uao::rir
