#include "page/burn.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_font.h"
#include "annotations/text_stamp.h"
#include "page/errors.h"
#include "page/mask_merge.h"
#include "page/view_device.h"
#include "platform/afx/exceptions.h"

namespace uao {
namespace {

using page::Ink;
using page::MakeError;
using page::MergeGreyMask;
using page::MergePicture;

// The image DrawToMask handed back. A bitmap stamp lends its own block; that block is
// detached before the image object goes, so it stays the stamp's.
class HandedBack {
 public:
  HandedBack(Vemo* image, HGLOBAL lent) : image_(image), lent_(image != nullptr && image->GetHandle() == lent) {}
  ~HandedBack() {
    if (lent_) image_->Detach();
  }
  HandedBack(const HandedBack&) = delete;
  HandedBack& operator=(const HandedBack&) = delete;

  Vemo* Image() const { return image_.get(); }

 private:
  std::unique_ptr<Vemo> image_;
  bool lent_;
};

HGLOBAL LentBlock(CUAO& annotation) {
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOBmpStamp))) return static_cast<CUAOBmpStamp&>(annotation).hDib;
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOBmpStampWithMask))) {
    return static_cast<CUAOBmpStampWithMask&>(annotation).hImage;
  }
  return nullptr;
}

bool IsPicture(CUAO& annotation) {
  return annotation.IsKindOf(RUNTIME_CLASS(CUAOBmpStamp)) || annotation.IsKindOf(RUNTIME_CLASS(CUAOBmpStampWithMask));
}

// Room around a line's mask for half its pen and its arrow heads, which reach the head length
// beside the line's ends.
int LineMargin(const CUAOLine& line) {
  const int64_t width = std::clamp<int64_t>(line.iPenWidth, 0, INT32_MAX);
  const int64_t head = width > 3 ? width : 4;
  return static_cast<int>(std::min<int64_t>(head + (width + 1) / 2 + 1, INT32_MAX / 4));
}

Ink InkOf(CUAO& annotation) {
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOText)) || annotation.IsKindOf(RUNTIME_CLASS(CUAOTextStamp))) {
    return {annotation.crTextColor};
  }
  return {annotation.crColor};
}

// A mask this far off stays off the page when clamped.
LONG Shifted(LONG edge, int margin) {
  return static_cast<LONG>(std::clamp<int64_t>(int64_t{edge} - margin, INT32_MIN, INT32_MAX));
}

CRect Normalised(const RECT& rc) {
  CRect r(rc);
  r.NormalizeRect();
  return r;
}

// Maps page pixels one to one onto the device with `origin` at its top-left, as a view at zoom
// 100 is prepared, so that Draw sizes fonts and pens as it does there.
void MapPage(CDC& dc, const Vemo& page, POINT origin) {
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(page.GetImageWidth(), page.GetImageHeight());
  dc.SetViewportExt(page.GetImageWidth(), page.GetImageHeight());
  dc.SetViewportOrg(-origin.x, -origin.y);
}

// Lets Draw fit the annotation to its text, as it does while it draws; a device of one pixel
// lets it fit without drawing more.
bool Fit(Vemo& page, CUAO& annotation) {
  ViewDevice probe(SIZE{1, 1});
  if (!probe.IsReady()) return false;
  MapPage(probe.dc, page, POINT{0, 0});
  annotation.Draw(&probe.dc, &page);
  return true;
}

// A note is drawn by its own Draw, as a view shows it: it fits itself to its text first, then
// lies opaque at its place.
bool BurnNote(Vemo& page, CUAOSticker& note) {
  if (!Fit(page, note)) return false;
  const CRect place = Normalised(note.rcPos);
  const int64_t width = std::min<int64_t>(int64_t{place.right} - std::max<LONG>(place.left, 0),
                                          page.GetImageWidth() - int64_t{std::max<LONG>(place.left, 0)});
  const int64_t height = std::min<int64_t>(int64_t{place.bottom} - std::max<LONG>(place.top, 0),
                                           page.GetImageHeight() - int64_t{std::max<LONG>(place.top, 0)});
  if (width < 1 || height < 1) return true;
  const POINT at{std::max<LONG>(place.left, 0), std::max<LONG>(place.top, 0)};
  ViewDevice device(SIZE{static_cast<LONG>(width), static_cast<LONG>(height)});
  if (!device.IsReady()) return false;
  MapPage(device.dc, page, at);
  note.Draw(&device.dc, &page);
  const page::Drawing drawing{static_cast<const uint8_t*>(device.Bits()),
                              SIZE{static_cast<LONG>(width), static_cast<LONG>(height)}};
  return page::MergeNoteDrawing(page, drawing, at, note.crColor, note.crTextColor);
}

// Room around a stroke's rectangle for its pen, and for points that lie outside the rectangle.
int StrokeMargin(CUAO& stroke) {
  const auto& points = static_cast<CUAOStroke&>(stroke).arrPoint;
  const CRect place = Normalised(stroke.rcPos);
  const int64_t width = int64_t{place.right} - place.left, height = int64_t{place.bottom} - place.top;
  const int64_t pen = std::clamp<int64_t>(stroke.iPenWidth, 0, INT32_MAX / 4);
  int64_t reach = pen + 2;
  for (INT_PTR i = 0; i < points.GetSize(); ++i) {
    const CPoint p = points.GetAt(i);
    reach = std::max({reach, -int64_t{p.x}, -int64_t{p.y}, int64_t{p.x} - width, int64_t{p.y} - height});
  }
  return static_cast<int>(std::min<int64_t>(reach + pen + 2, INT32_MAX / 4));
}

// Room around a text's box for glyphs that reach beyond it (italics, overhangs).
constexpr LONG kGlyphMargin = 8;

// On a true-colour page the kinds that draw ink (texts, text stamps, lines, strokes) are drawn
// by their own Draw over the page's pixels, as a view blends glyphs and draws pens and arrow
// heads, so burning and rendering agree there to the pixel. `margin` is room around rcPos for
// what the kind draws beyond it.
bool BurnByDraw(Vemo& page, CUAO& annotation, int margin) {
  if (!Fit(page, annotation)) return false;
  CRect place = Normalised(annotation.rcPos);
  // A free text draws from its rectangle's corner as far as its text reaches.
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOText))) {
    auto& text = static_cast<CUAOText&>(annotation);
    CDC measuring;
    if (!measuring.CreateCompatibleDC(nullptr)) return false;
    CRect extent(place.left, place.top, place.left, place.top);
    uao::annotations::MeasureText(&measuring, text.lfFont, text.strText, &extent);
    place.UnionRect(&place, &extent);
  }
  // The margin is added in 64 bits, since the place may lie at the ends of the coordinate range,
  // and the area is held within the page.
  const int64_t width = page.GetImageWidth(), height = page.GetImageHeight();
  const RECT area{static_cast<LONG>(std::clamp<int64_t>(int64_t{place.left} - margin, 0, width)),
                  static_cast<LONG>(std::clamp<int64_t>(int64_t{place.top} - margin, 0, height)),
                  static_cast<LONG>(std::clamp<int64_t>(int64_t{place.right} + margin, 0, width)),
                  static_cast<LONG>(std::clamp<int64_t>(int64_t{place.bottom} + margin, 0, height))};
  if (area.left >= area.right || area.top >= area.bottom) return true;
  ViewDevice device(SIZE{area.right - area.left, area.bottom - area.top});
  if (!device.IsReady()) return false;
  auto* bits = static_cast<uint8_t*>(const_cast<void*>(device.Bits()));
  if (!page::CopyPageToDrawing(page, area, bits)) return false;
  MapPage(device.dc, page, POINT{area.left, area.top});
  page::DrawAsInView(device.dc, annotation, page);
  return page::CopyDrawingToPage(page, area, bits);
}

bool IsTrueColour(const Vemo& page) { return page.GetImageType() == 24 || page.GetImageType() == 32; }

}  // namespace

bool BurnAnnotation(Vemo& page, CUAO& annotation) {
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOSticker))) return BurnNote(page, static_cast<CUAOSticker&>(annotation));
  if (IsTrueColour(page)) {
    if (annotation.IsKindOf(RUNTIME_CLASS(CUAOText)) || annotation.IsKindOf(RUNTIME_CLASS(CUAOTextStamp))) {
      return BurnByDraw(page, annotation, kGlyphMargin);
    }
    if (annotation.IsKindOf(RUNTIME_CLASS(CUAOLine))) {
      return BurnByDraw(page, annotation, LineMargin(static_cast<CUAOLine&>(annotation)));
    }
    if (annotation.IsKindOf(RUNTIME_CLASS(CUAOStroke))) return BurnByDraw(page, annotation, StrokeMargin(annotation));
  }
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOMark))) {
    return page::MergeMark(page, Normalised(annotation.rcPos), annotation.crColor);
  }
  const bool line = annotation.IsKindOf(RUNTIME_CLASS(CUAOLine));
  const int margin = line ? LineMargin(static_cast<CUAOLine&>(annotation)) : 0;
  const HandedBack mask(annotation.DrawToMask(margin, &page), LentBlock(annotation));
  if (mask.Image() == nullptr || mask.Image()->GetBI() == nullptr) return false;
  // Text kinds fit rcPos to their text while they make the mask, so it is read afterwards.
  const CRect place = Normalised(annotation.rcPos);
  if (IsPicture(annotation)) return MergePicture(page, *mask.Image(), place);
  POINT at{Shifted(place.left, margin), Shifted(place.top, margin)};
  return MergeGreyMask(page, *mask.Image(), at, InkOf(annotation));
}

Result<BurnCount> BurnAnnotations(AnnotationSpan headFirst, PageImage& page) {
  if (page.IsEmpty()) return MakeError(ErrorCode::kInvalidArgument, page.Name(), "the page is empty");
  BurnCount count;
  try {
    for (auto it = headFirst.rbegin(); it != headFirst.rend(); ++it) {
      if (BurnAnnotation(page.Image(), **it)) {
        ++count.burned;
      } else {
        ++count.skipped;
      }
    }
  } catch (const CMemoryException&) {
    return MakeError(ErrorCode::kOutOfMemory, page.Name(), "out of memory");
  } catch (const std::bad_alloc&) {
    return MakeError(ErrorCode::kOutOfMemory, page.Name(), "out of memory");
  }
  return count;
}

Result<BurnCount> BurnPage(const CUAODoc& doc, PageImage& page) {
  std::vector<CUAO*> annotations;
  try {
    annotations = AnnotationsOf(doc.lstRir);
  } catch (const std::bad_alloc&) {
    return MakeError(ErrorCode::kOutOfMemory, page.Name(), "out of memory");
  }
  return BurnAnnotations(annotations, page);
}

}  // namespace uao
