// Images made to be drawn on: written once when they are made, then drawn on where they lie.
#include <cstring>

#include "host_bindings/image.h"
#include "host_bindings/image_internal.h"
#include "platform/gdi/gdi.h"

using uao::codecs::DibPixels;

int Vemo::AdoptCleared(HGLOBAL block, LONGLONG value) {
  AdoptMade(block);
  // Clear repeats the top row's padding on every row; a zeroed block's is zero.
  std::memset(surface_->Row(0), 0, static_cast<size_t>(surface_->StrideBytes()));
  return Clear(value);
}

namespace uao::image {

bool CreateClearedImage(Vemo& image, int bitCount, LONG width, LONG height, LONGLONG value) {
  if (!ValueAccepted(value)) return false;
  HGLOBAL block = NewImageBlock(bitCount, width, height, nullptr, 0, 0, 0, DibPixels::kUnwritten);
  return block != nullptr && image.AdoptCleared(block, value) != 0;
}

bool CreateClearedImage(Vemo& image, const BITMAPINFO& like, LONG width, LONG height, LONGLONG value) {
  if (like.bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || !ValueAccepted(value)) return false;
  HGLOBAL block = NewBlockLike(like, width, height, DibPixels::kUnwritten);
  return block != nullptr && image.AdoptCleared(block, value) != 0;
}

HDC CreateImageDC(Vemo& image) {
  return image.surface_ == nullptr ? nullptr : uao::gdi::CreateSurfaceDC(image.surface_.get());
}

}  // namespace uao::image
