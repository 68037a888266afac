// The canvas a mask is drawn on: a monochrome bitmap filled white in a memory device context.
// What a kind draws on it in black becomes an 8-bit grey image of the same size (black 0,
// white 255), the form of every mask the library hands to its host.
#pragma once

#include "annotations/mask_size.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

class Vemo;

namespace uao::annotations {

class MaskCanvas {
 public:
  explicit MaskCanvas(MaskSize size);
  ~MaskCanvas();
  MaskCanvas(const MaskCanvas&) = delete;
  MaskCanvas& operator=(const MaskCanvas&) = delete;

  // False when the context or the bitmap could not be made; nothing may be drawn then.
  bool IsReady() const { return previous_ != nullptr; }
  CDC& DC() { return dc_; }

  // The drawing as a new grey image the caller owns, or null when an image cannot be made.
  // The canvas's bitmap is selected out first, so nothing more can be drawn.
  Vemo* TakeGreyImage();

 private:
  MaskSize size_;
  CDC dc_;
  CBitmap bitmap_;
  CBitmap* previous_ = nullptr;
};

}  // namespace uao::annotations
