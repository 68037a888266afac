// A page and its annotations drawn as a viewer shows them.
//
// The device is a true-colour picture of the view's size. Its context maps page pixels to
// device pixels as a viewer prepares its view (MM_ANISOTROPIC, window extent the page's size,
// viewport extent the view's), so the page and every annotation are drawn in page
// coordinates. The page comes first, then the annotations from the tail of the list (the
// oldest) to its head, so the newest lies on top. Each annotation's Draw gets the page image,
// which the masked bitmap stamp composes with; a line finds a solid brush of its colour
// selected, so its arrow heads are filled as they are outlined.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "annotations/base.h"
#include "host_bindings/image.h"
#include "platform/win/types.h"

namespace uao::rir {

// The largest side of a view, in pixels.
inline constexpr int64_t kMaxViewSide = 32767;

// The size of a page of width × height pixels at pageDpi shown at percent of its printed size
// on a screen of screenDpi: each side times percent / 100 times screenDpi / pageDpi, rounded
// to the nearest pixel. Nothing when a side would be below 1 or above kMaxViewSide.
std::optional<SIZE> ViewSize(LONG width, LONG height, int pageDpi, int percent, int screenDpi);

// The page drawn into a view of that size with the annotations (head first, as the list
// holds them) over it: a new 24-bit image at screenDpi. Draw changes the rectangles of the
// kinds that fit themselves to their text, as it does in a viewer.
std::unique_ptr<Vemo> RenderPage(Vemo& page, std::span<const std::unique_ptr<CUAO>> headFirst, SIZE view,
                                 int screenDpi);

}  // namespace uao::rir
