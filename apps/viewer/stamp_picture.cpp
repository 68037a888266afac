/*
 * Opens a picture file as a page, builds a grey mask from its pixels if asked, and hands the
 * picture's memory block and the mask to the caller.
 */
#include "apps/viewer/stamp_picture.h"

#include <cstring>
#include <memory>
#include <stdexcept>

#include "apps/viewer/page_file.h"
#include "host_bindings/codecs/image_io.h"
#include "host_bindings/image.h"
#include "platform/win/global_memory.h"

namespace uao::viewer {

StampPicture ReadStampPicture(const std::string& path, bool withMask) {
  OpenedPage picture = OpenPage(path);
  StampPicture out;
  out.width = picture.raster.Width();
  out.height = picture.raster.Height();
  if (withMask) {
    // A bottom-up 8-bit DIB with the grey ramp as its table.
    const size_t stride = (static_cast<size_t>(out.width) + 3) & ~size_t{3};
    // Rows are padded to four bytes, so a width of 5 takes 8. The block is allocated zeroed, which
    // leaves the padding bytes 0.
    const size_t table = 256 * sizeof(RGBQUAD);
    HGLOBAL mask = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
                               sizeof(BITMAPINFOHEADER) + table + stride * static_cast<size_t>(out.height));
    if (mask == nullptr) throw std::runtime_error(path + ": out of memory for the stamp's mask");
    auto* bytes = static_cast<uint8_t*>(GlobalLock(mask));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = out.width;
    header.biHeight = out.height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biClrUsed = 256;
    std::memcpy(bytes, &header, sizeof header);
    auto* colors = reinterpret_cast<RGBQUAD*>(bytes + sizeof header);
    for (int i = 0; i < 256; ++i) {
      const auto level = static_cast<BYTE>(i);
      colors[i] = RGBQUAD{level, level, level, 0};
    }
    for (int y = 0; y < out.height; ++y) {
      // A positive biHeight means the bottom row comes first: in a picture 10 high, y = 0 is
      // written to row 9.
      uint8_t* row = bytes + sizeof header + table + stride * static_cast<size_t>(out.height - 1 - y);
      // Only pure white counts as white; a pixel even one level off becomes black in the mask.
      for (int x = 0; x < out.width; ++x) row[x] = picture.raster.At(x, y) == 0x00FFFFFF ? 0xFF : 0x00;
    }
    GlobalUnlock(mask);
    out.mask = mask;
  }
  // Detached last, so the picture still owns its block if the mask's allocation throws.
  out.image = static_cast<HGLOBAL>(picture.image->Detach());
  return out;
}

}  // namespace uao::viewer
