// Rendering a page with its annotations as a viewer shows them.
//
// The device is a true-colour picture of the view's size. Its context maps page pixels to
// device pixels as a viewer prepares its view (MM_ANISOTROPIC, window extent the page's size,
// viewport extent the view's), so the page and every annotation are drawn in page
// coordinates. The page comes first, then the annotations from the tail of the list (the
// oldest) to its head, so the newest lies on top. Each annotation's Draw gets the page image,
// which the masked bitmap stamp composes with; a line finds a solid brush of its colour
// selected, so its arrow heads are filled as they are outlined.
//
// Draw changes the rectangles of the kinds that fit themselves to their text (sticky notes,
// free texts, text stamps), as it does in a viewer; the document is otherwise left alone.
// Rendering uses the process-wide CUAO::iResolution only through the page's Dpi().
#pragma once

#include <cstdint>
#include <optional>

#include "document/doc.h"
#include "page/annotation_list.h"
#include "page/page_image.h"
#include "page/result.h"
#include "platform/win/types.h"

namespace uao {

/// The largest side of a view, in pixels, and of the picture made when a region is drawn.
inline constexpr int64_t kMaxViewSide = 32767;
/// The largest side of a view of which only a region is drawn: only the region costs memory
/// and time, so large zooms of a part of a page stay cheap.
inline constexpr int64_t kMaxRegionViewSide = int64_t{1} << 24;

/// How a page is shown.
struct RenderOptions {
  /// Percent of the page's printed size (1 to 6400).
  int zoom = 100;
  /// Resolution of the screen shown on; unset: the page's own, so that zoom 100 keeps its pixels.
  std::optional<int> dpi;
  /// The part of the view to draw, in view pixels; unset: the whole view. The picture has the
  /// region's size (at most kMaxViewSide a side) and the pixels the whole view has there; the
  /// view itself may then be up to kMaxRegionViewSide a side.
  std::optional<RECT> region;
};

/// The size of a page of width × height pixels at pageDpi shown at percent of its printed size
/// on a screen of screenDpi: each side times percent / 100 times screenDpi / pageDpi, rounded
/// to the nearest pixel. Nothing when a side would be below 1 or above maxSide.
std::optional<SIZE> ViewSize(LONG width, LONG height, int pageDpi, int percent, int screenDpi,
                             int64_t maxSide = kMaxViewSide);

/// The page with the document's annotations over it: a new 24-bit picture at the screen's
/// resolution. Errors: an empty page, a zoom or resolution that gives an empty or too large
/// view, a region outside the view, or drawing surfaces that cannot be made.
Result<PageImage> RenderPage(const CUAODoc& doc, const PageImage& page, const RenderOptions& options = {});
/// The same for annotations of any list, head first.
Result<PageImage> RenderAnnotations(AnnotationSpan headFirst, const PageImage& page, const RenderOptions& options = {});

}  // namespace uao
