#include "annotations/stamp_composition.h"

#include <algorithm>

#include "annotations/mask_size.h"
#include "host_bindings/image.h"
#include "platform/afx/geometry.h"

namespace uao::annotations {

namespace {

constexpr int kWholeImage = 15;
constexpr int kSameFormat = 11;
constexpr int kGreyType = 5;
constexpr int kPaletteType = 10;
constexpr int kThreshold = 128;

// Lends a stamp's block to an image object and detaches it again however the holder ends,
// so that deleting the holder never frees the stamp's block.
class LentBlock {
 public:
  explicit LentBlock(HGLOBAL block) : lent_(holder_.Attach(block) != 0) {}
  ~LentBlock() {
    if (lent_) holder_.Detach();
  }
  LentBlock(const LentBlock&) = delete;
  LentBlock& operator=(const LentBlock&) = delete;

  // The image over the lent block, to be read only, or null when the block is not a picture.
  const Vemo* Lent() const { return lent_ ? &holder_ : nullptr; }

  // An independent copy of the block's picture, or null.
  std::unique_ptr<Vemo> Copy() {
    if (!lent_) return nullptr;
    auto copy = std::make_unique<Vemo>();
    if (!copy->GenerateImage(&holder_, kWholeImage, 0, 0)) return nullptr;
    return copy;
  }

 private:
  Vemo holder_;
  bool lent_;
};

// image brought to width x height, unless it has that size already.
bool BringToSize(std::unique_ptr<Vemo>& image, LONG width, LONG height) {
  if (image->GetImageWidth() == width && image->GetImageHeight() == height) return true;
  auto sized = std::make_unique<Vemo>();
  if (!sized->CreateImage(image->GetBI(), width, height, kSameFormat, kWholeImage, 0, 0) ||
      !sized->RescaleImage(image.get(), nullptr, 0, 100)) {
    return false;
  }
  image = std::move(sized);
  return true;
}

// The page content under pos in two levels, in an image of pos's size; what lies beyond the
// page stays blank. Every step works pixel by pixel, so only the covered part is converted.
std::unique_ptr<Vemo> PageUnderStamp(Vemo& page, const CRect& pos) {
  auto background = std::make_unique<Vemo>();
  if (!background->CreateImage(1, pos.Width(), pos.Height(), 0, nullptr, page.GetDpmX(), page.GetDpmY(), kWholeImage, 0,
                               0)) {
    return nullptr;
  }
  const CRect whole(0, 0, page.GetImageWidth(), page.GetImageHeight());
  CRect covered;
  if (!covered.IntersectRect(&pos, &whole)) return background;
  Vemo part;
  POINT origin{0, 0};
  if (!part.CreateImage(page.GetBI(), covered.Width(), covered.Height(), kSameFormat, kWholeImage, 0, 0) ||
      !part.CopyRect(&page, &origin, &covered, 0)) {
    return nullptr;
  }
  // A palette page is made grey before it is thresholded.
  if (part.GetImageType() == kPaletteType && !part.ConvertTo256Gray(nullptr, 0, 100)) return nullptr;
  Vemo twoLevel;
  if (!twoLevel.CreateImage(1, covered.Width(), covered.Height(), 0, nullptr, page.GetDpmX(), page.GetDpmY(),
                            kWholeImage, 0, 0) ||
      !VEM_UConvertImage(&part, &twoLevel, 0, kThreshold, 0)) {
    return nullptr;
  }
  POINT at{covered.left - pos.left, covered.top - pos.top};
  if (!background->CopyRect(&twoLevel, &at, nullptr, 0)) return nullptr;
  return background;
}

}  // namespace

std::unique_ptr<Vemo> ComposeStamp(HGLOBAL picture, HGLOBAL mask, Vemo* page, const RECT& pos) {
  if (page == nullptr || page->GetBI() == nullptr) return nullptr;
  CRect stamp(pos);
  stamp.NormalizeRect();
  const auto size = MaskSizeOf(stamp, 0);
  if (!size) return nullptr;

  LentBlock pictureHolder(picture);
  LentBlock maskHolder(mask);
  std::unique_ptr<Vemo> composed = pictureHolder.Copy();
  if (!composed || !BringToSize(composed, size->width, size->height)) return nullptr;
  // A grey mask of the stamp's size is only read, so it is used where it lies.
  const Vemo* lent = maskHolder.Lent();
  if (lent != nullptr && lent->GetImageType() == kGreyType && lent->GetImageWidth() == size->width &&
      lent->GetImageHeight() == size->height &&
      uao::image::CombineOverTwoLevelPage(*composed, *lent, *page, stamp, kThreshold)) {
    return composed;
  }
  std::unique_ptr<Vemo> grey = maskHolder.Copy();
  if (!grey) return nullptr;
  if (grey->GetImageType() != kGreyType && !grey->ConvertTo256Gray(nullptr, 0, 100)) return nullptr;
  if (!BringToSize(grey, size->width, size->height)) return nullptr;
  if (uao::image::CombineOverTwoLevelPage(*composed, *grey, *page, stamp, kThreshold)) return composed;
  std::unique_ptr<Vemo> background = PageUnderStamp(*page, stamp);
  if (!background) return nullptr;
  POINT origin{0, 0};
  if (!composed->CombineImage(background.get(), grey.get(), &origin, nullptr, nullptr, 0, 100)) return nullptr;
  return composed;
}

}  // namespace uao::annotations
