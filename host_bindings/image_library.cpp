// The image library's free functions: the standard palette and the two-level conversion.
#include <vector>

#include "host_bindings/image.h"
#include "host_bindings/image_internal.h"
#include "host_bindings/image_rows.h"
#include "platform/afx/gdi_object.h"
#include "platform/gdi/gdi.h"

CPalette* VEM_GetStdPalette() {
  if ((GetDeviceCaps(uao::gdi::ScreenDC(), RASTERCAPS) & RC_PALETTE) == 0) return nullptr;
  // Made once and never deleted: callers select it at any time, up to the end of the process.
  static CPalette* const cube = [] {
    auto* palette = new CPalette();
    palette->Attach(uao::image::NewPalette(uao::image::CubeEntries()));
    return palette;
  }();
  return cube;
}

int VEM_UConvertImage(Vemo* src, Vemo* dst, int method, int threshold, int /*reserved*/) {
  if (src == nullptr || dst == nullptr || src->surface_ == nullptr || dst->surface_ == nullptr || method != 0 ||
      threshold < 0 || threshold > 255 || uao::image::TypeOf(*dst->surface_) != 0 ||
      src->surface_->Width() != dst->surface_->Width() || src->surface_->Height() != dst->surface_->Height())
    return 0;
  const uao::gdi::Surface& from = *src->surface_;
  uao::gdi::Surface& to = *dst->surface_;
  const uao::image::GreyRows levels(from);
  const bool whiteIsOne = to.Colors()[0].rgbRed == 0;
  std::vector<uint8_t> row(static_cast<size_t>(from.Width()));
  for (int y = 0; y < from.Height(); ++y) {
    levels.Read(y, 0, from.Width(), row.data());
    uao::image::PackTwoLevel(row.data(), to.Width(), static_cast<uint32_t>(threshold), whiteIsOne, to.Row(y), 0);
  }
  return 1;
}
