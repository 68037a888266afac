/*
 * Sets up a white image with a context over its pixels; a failure leaves the context unattached,
 * which IsReady reports.
 */
#include "annotations/mask_canvas.h"

#include "host_bindings/image.h"

namespace uao::annotations {

MaskCanvas::MaskCanvas(MaskSize size) : image_(std::make_unique<Vemo>()) {
  if (!uao::image::CreateClearedImage(*image_, 8, size.width, size.height, 255)) return;
  if (!dc_.Attach(uao::image::CreateImageDC(*image_))) return;
  dc_.SetBkColor(0x00FFFFFF);
}

MaskCanvas::~MaskCanvas() { dc_.DeleteDC(); }

Vemo* MaskCanvas::TakeGreyImage() {
  // A second call also ends here, since the first deleted the context.
  if (!IsReady()) return nullptr;
  dc_.DeleteDC();
  image_->EnableUndo(0);
  return image_.release();
}

}  // namespace uao::annotations
