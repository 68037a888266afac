/*
 * Tints the rectangles of text highlights and bookmarks onto a picture, scaling them from page to
 * view coordinates and shifting them to the region shown.
 */
#include "tools/rir/text_places.h"

#include <cmath>

#include "annotations/mark.h"
#include "page/mask_merge.h"

namespace uao::rir {

void ShowTextPlaces(PageImage& picture, std::span<CUAO* const> headFirst, SIZE page, SIZE view, RECT region) {
  auto scaled = [](LONG at, LONG viewSide, LONG pageSide, LONG origin) {
    // The product is formed in double, so it cannot overflow LONG. At 100 on a page side of 1000,
    // a view side of 500 and an origin of 20 give 30.
    return static_cast<LONG>(std::llround(static_cast<double>(at) * viewSide / pageSide)) - origin;
  };
  // Runs from tail to head, so the newest annotation is merged last.
  for (auto it = headFirst.rbegin(); it != headFirst.rend(); ++it) {
    CUAO& annotation = **it;
    if (!annotation.IsKindOf(RUNTIME_CLASS(CUAOTextHighlight)) && !annotation.IsKindOf(RUNTIME_CLASS(CUAOBookMark))) {
      continue;
    }
    // Normalizes a copy; the annotation keeps its own rectangle.
    CRect place(annotation.rcPos);
    place.NormalizeRect();
    if (place.IsRectEmpty()) continue;
    const RECT shown{scaled(place.left, view.cx, page.cx, region.left), scaled(place.top, view.cy, page.cy, region.top),
                     scaled(place.right, view.cx, page.cx, region.left),
                     scaled(place.bottom, view.cy, page.cy, region.top)};
    page::MergeMark(picture.Image(), shown, annotation.crColor);
  }
}

}  // namespace uao::rir
