// The canvas a mask is drawn on: an 8-bit grey image filled white (255), drawn on where its
// pixels lie through a device context. What a kind draws on it in black becomes level 0, so
// the canvas is itself the form of every mask the library hands to its host.
#pragma once

#include <memory>

#include "annotations/mask_size.h"
#include "platform/afx/dc.h"

class Vemo;

namespace uao::annotations {

class MaskCanvas {
 public:
  explicit MaskCanvas(MaskSize size);
  ~MaskCanvas();
  MaskCanvas(const MaskCanvas&) = delete;
  MaskCanvas& operator=(const MaskCanvas&) = delete;

  // False when the image or its context could not be made; nothing may be drawn then.
  bool IsReady() const { return dc_.GetSafeHdc() != nullptr; }
  CDC& DC() { return dc_; }

  // The drawing as a grey image the caller owns, or null when the canvas is not ready. The
  // context is deleted first, so nothing more can be drawn.
  Vemo* TakeGreyImage();

 private:
  std::unique_ptr<Vemo> image_;
  CDC dc_;
};

}  // namespace uao::annotations
