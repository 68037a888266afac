/*
 * Draws a page and its annotations into a new 24-bit picture at a given zoom, resolution and
 * optional region. The view is sized by ViewSize and checked before any drawing surface is made.
 * Page and annotations are then drawn through one mapped context onto a ViewDevice, whose finished
 * rows are copied into the returned image. Both public entry points end in Render, and exhausted
 * memory is turned into an error on the way out.
 */
#include "page/render.h"

#include <cmath>
#include <cstring>
#include <new>

#include "annotations/line.h"
#include "host_bindings/support.h"
#include "page/errors.h"
#include "page/view_device.h"
#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/gdi_object.h"

namespace uao {
namespace {

using page::MakeError;

constexpr double kMetresPerInch = 0.0254;

Error RenderError(ErrorCode code, std::string problem) { return MakeError(code, "render", std::move(problem)); }

Result<PageImage> Render(AnnotationSpan headFirst, const PageImage& pageImage, const RenderOptions& options) {
  if (pageImage.IsEmpty()) return MakeError(ErrorCode::kInvalidArgument, pageImage.Name(), "the page is empty");
  // Draw reads the page only (the masked stamp composes with it); the interface takes it by
  // pointer to non-const.
  Vemo& page = const_cast<Vemo&>(pageImage.Image());
  const int pageDpi = pageImage.Dpi();
  const int screenDpi = options.dpi.value_or(pageDpi);
  const int64_t maxSide = options.region ? kMaxRegionViewSide : kMaxViewSide;
  const auto view = ViewSize(page.GetImageWidth(), page.GetImageHeight(), pageDpi, options.zoom, screenDpi, maxSide);
  if (!view) {
    return MakeError(ErrorCode::kInvalidArgument, pageImage.Name(),
                     "at zoom " + std::to_string(options.zoom) + " and " + std::to_string(screenDpi) +
                         " dpi the view would be empty or wider or taller than " + std::to_string(maxSide) + " pixels");
  }
  RECT region{0, 0, view->cx, view->cy};
  if (options.region) {
    region = *options.region;
    // Right and bottom are exclusive, so a region may end exactly at the view's edge: in a view
    // 200 pixels wide, left 150 and right 200 pass and give 50 columns. Passing also guarantees
    // that the sizes computed next are at least 1.
    if (region.left < 0 || region.top < 0 || region.right > view->cx || region.bottom > view->cy ||
        region.left >= region.right || region.top >= region.bottom) {
      return MakeError(ErrorCode::kInvalidArgument, pageImage.Name(),
                       "the region is empty or lies outside the view of " + std::to_string(view->cx) + " x " +
                           std::to_string(view->cy) + " pixels");
    }
  }
  const SIZE size{region.right - region.left, region.bottom - region.top};
  // Without a region ViewSize has already held both sides to this limit, so only a region of a
  // larger view can fail here.
  if (size.cx > kMaxViewSide || size.cy > kMaxViewSide) {
    return MakeError(ErrorCode::kInvalidArgument, pageImage.Name(),
                     "the region would be " + std::to_string(size.cx) + " x " + std::to_string(size.cy) +
                         " pixels; a picture may be at most " + std::to_string(kMaxViewSide) + " pixels a side");
  }

  // The image header stores pixels per metre: 96 dpi / 0.0254 is 3779.5, rounded to 3780.
  const DWORD dpm = static_cast<DWORD>(std::lround(screenDpi / kMetresPerInch));
  auto out = std::make_unique<Vemo>();
  if (!out->CreateImage(24, size.cx, size.cy, 0, nullptr, dpm, dpm, 15, 0, 0)) {
    return RenderError(ErrorCode::kCannotDraw, "cannot make a picture of " + std::to_string(size.cx) + " x " +
                                                   std::to_string(size.cy) + " pixels");
  }
  ViewDevice device(size);
  if (!device.IsReady()) return RenderError(ErrorCode::kCannotDraw, "cannot make a device context to draw on");
  CDC& dc = device.dc;
  const LONG width = page.GetImageWidth();
  const LONG height = page.GetImageHeight();
  // Shrinking averages each block of page pixels, so thin rules and gridlines stay visible as
  // grey; the brush origin is set after HALFTONE, as that mode asks.
  if (view->cx < width || view->cy < height) {
    dc.SetStretchBltMode(HALFTONE);
    dc.SetBrushOrg(0, 0);
  } else {
    // At equal or larger size no page pixel is lost, so pixels are copied or repeated without
    // blending.
    dc.SetStretchBltMode(COLORONCOLOR);
  }
  // The mapping mode comes first, because GDI ignores extents set under its fixed-scale modes.
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(width, height);
  dc.SetViewportExt(view->cx, view->cy);
  // Moves the region's top left corner to device pixel (0, 0). With a page 1000 wide, a view 500
  // wide and region.left 150, page x 300 lands at 300 * 500 / 1000 - 150 = 0; what falls outside
  // the bitmap is clipped.
  dc.SetViewportOrg(-region.left, -region.top);
  // Source and destination are both the whole page in page coordinates, so the scaling comes from
  // the mapping alone.
  if (!StretchDibBlt(dc.m_hDC, 0, 0, width, height, page.GetHandle(), 0, 0, width, height, SRCCOPY)) {
    return RenderError(ErrorCode::kCannotDraw, "cannot draw the page image");
  }
  // DrawAsInView saves and restores the context around each Draw, so the mapping set above holds
  // for every annotation.
  for (auto it = headFirst.rbegin(); it != headFirst.rend(); ++it) page::DrawAsInView(dc, **it, page);

  // Both pictures are bottom-up 24-bit rows of the same stride.
  const size_t stride = (static_cast<size_t>(size.cx) * 3 + 3) & ~size_t{3};
  // A 24-bit DIB needs no colour table, so its pixels start right after the header.
  auto* pixels = reinterpret_cast<uint8_t*>(out->GetBI()) + out->GetBI()->bmiHeader.biSize;
  std::memcpy(pixels, device.Bits(), stride * static_cast<size_t>(size.cy));
  return PageImage(std::move(out), "render");
}

}  // namespace

std::optional<SIZE> ViewSize(LONG width, LONG height, int pageDpi, int percent, int screenDpi, int64_t maxSide) {
  if (pageDpi < 1 || percent < 1 || screenDpi < 1) return std::nullopt;
  // For example, 50 percent of a 200 dpi page on a 96 dpi screen gives 0.5 * 96 / 200 = 0.24, so
  // 1700 pixels become 408.
  const double scale = percent / 100.0 * screenDpi / pageDpi;
  const double w = std::round(width * scale);
  const double h = std::round(height * scale);
  // The limits are tested while the sides are still doubles, so an oversized product is refused
  // before the cast to LONG.
  if (w < 1 || h < 1 || w > static_cast<double>(maxSide) || h > static_cast<double>(maxSide)) return std::nullopt;
  return SIZE{static_cast<LONG>(w), static_cast<LONG>(h)};
}

Result<PageImage> RenderAnnotations(AnnotationSpan headFirst, const PageImage& page, const RenderOptions& options) {
  try {
    // Memory can run out in the framework classes or in the standard library, which report it by
    // different exception types; both become the same error.
    return Render(headFirst, page, options);
  } catch (const CMemoryException&) {
    return RenderError(ErrorCode::kOutOfMemory, "out of memory");
  } catch (const std::bad_alloc&) {
    return RenderError(ErrorCode::kOutOfMemory, "out of memory");
  }
}

Result<PageImage> RenderPage(const CUAODoc& doc, const PageImage& page, const RenderOptions& options) {
  std::vector<CUAO*> annotations;
  try {
    // Building the vector allocates outside the guarded call below, so it needs its own handler.
    annotations = AnnotationsOf(doc.lstRir);
  } catch (const std::bad_alloc&) {
    return RenderError(ErrorCode::kOutOfMemory, "out of memory");
  }
  return RenderAnnotations(annotations, page, options);
}

}  // namespace uao
