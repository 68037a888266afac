/*
 * Provides a white monochrome bitmap to draw on and converts the result to a grey image.
 * previous_, the bitmap that was selected before, also marks the canvas as ready: it stays null
 * when set-up fails and becomes null again once the image is taken.
 */
#include "annotations/mask_canvas.h"

#include <memory>

#include "host_bindings/image.h"

namespace uao::annotations {

MaskCanvas::MaskCanvas(MaskSize size) : size_(size) {
  if (!dc_.CreateCompatibleDC(nullptr) || !bitmap_.CreateBitmap(size.width, size.height, 1, 1, nullptr)) return;
  previous_ = dc_.SelectObject(&bitmap_);
  if (previous_ == nullptr) return;
  dc_.SetBkColor(0x00FFFFFF);
  const RECT all{0, 0, size.width + 1, size.height + 1};
  dc_.FillRect(&all, CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))));
}

MaskCanvas::~MaskCanvas() {
  // GDI can't delete a bitmap that is still selected, and the members are destroyed right after
  // this.
  if (previous_ != nullptr) dc_.SelectObject(previous_);
}

Vemo* MaskCanvas::TakeGreyImage() {
  if (previous_ == nullptr) return nullptr;
  dc_.SelectObject(previous_);
  // Clearing this makes a second call return null and keeps the destructor from selecting again.
  previous_ = nullptr;
  // The image copies the bitmap's pixels; the canvas still frees the bitmap.
  auto drawn = std::make_unique<Vemo>();
  if (!drawn->CreateImage(static_cast<HBITMAP>(bitmap_), nullptr, 1, 0)) return nullptr;
  auto grey = std::make_unique<Vemo>();
  if (!grey->CreateImage(drawn->GetBI(), size_.width, size_.height, 5, 15, 0, 0)) return nullptr;
  if (!grey->RescaleImage(drawn.get(), nullptr, 0, 100)) return nullptr;
  grey->EnableUndo(0);
  return grey.release();
}

}  // namespace uao::annotations
