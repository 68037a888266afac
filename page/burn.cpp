#include "page/burn.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "page/errors.h"
#include "page/mask_merge.h"
#include "platform/afx/exceptions.h"

namespace uao {
namespace {

using page::Ink;
using page::InkMode;
using page::MakeError;
using page::MergeGreyMask;
using page::MergePicture;

constexpr COLORREF kWhite = 0x00FFFFFF;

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
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOMark))) {
    return {annotation.crColor, annotation.crColor == kWhite ? InkMode::kLay : InkMode::kTint};
  }
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOText)) || annotation.IsKindOf(RUNTIME_CLASS(CUAOTextStamp))) {
    return {annotation.crTextColor, InkMode::kLay};
  }
  return {annotation.crColor, InkMode::kLay};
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

}  // namespace

bool BurnAnnotation(Vemo& page, CUAO& annotation) {
  const bool line = annotation.IsKindOf(RUNTIME_CLASS(CUAOLine));
  const int margin = line ? LineMargin(static_cast<CUAOLine&>(annotation)) : 0;
  const HandedBack mask(annotation.DrawToMask(margin, &page), LentBlock(annotation));
  if (mask.Image() == nullptr || mask.Image()->GetBI() == nullptr) return false;
  // Text kinds fit rcPos to their text while they make the mask, so it is read afterwards.
  const CRect place = Normalised(annotation.rcPos);
  if (IsPicture(annotation)) return MergePicture(page, *mask.Image(), place);
  POINT at{Shifted(place.left, margin), Shifted(place.top, margin)};
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOSticker))) return page.CopyRect(mask.Image(), &at, nullptr, 0) != 0;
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
  const std::vector<CUAO*> annotations = AnnotationsOf(doc.lstRir);
  return BurnAnnotations(annotations, page);
}

}  // namespace uao
