/*
 * Copies a surface into a packed 24-bit DIB, header first and pixels after it, in a global memory
 * block, and passes that block to the PNG writer. A failed allocation or write is thrown as an
 * exception.
 */
#include "apps/viewer/screenshot.h"

#include <cstring>
#include <stdexcept>

#include "host_bindings/codecs/image_io.h"
#include "platform/win/global_memory.h"

namespace uao::viewer {

void WritePng(const gdi::Surface& surface, const std::string& path) {
  const int width = surface.Width();
  const int height = surface.Height();
  // DIB rows fill whole 4-byte units: at width 5 the 15 bytes of pixels take 16.
  const size_t stride = static_cast<size_t>(gdi::Surface::Stride(width, 24));
  const size_t size = sizeof(BITMAPINFOHEADER) + stride * static_cast<size_t>(height);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (block == nullptr) throw std::runtime_error(path + ": out of memory for the picture");
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  // A positive height marks the rows as bottom-up, which the copy loop below must match.
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  std::memcpy(bytes, &header, sizeof header);
  for (int y = 0; y < height; ++y) {
    // Bottom-up rows of blue, green, red from the 0x00RRGGBB pixels.
    uint8_t* out = bytes + sizeof header + stride * static_cast<size_t>(height - 1 - y);
    const uint8_t* in = surface.Row(y);
    for (int x = 0; x < width; ++x) {
      std::memcpy(out + 3 * static_cast<size_t>(x), in + 4 * static_cast<size_t>(x), 3);
    }
  }
  GlobalUnlock(block);
  std::string why;
  const bool written = codecs::WriteImageFile(block, codecs::ImageFormat::kPng, path.c_str(), &why);
  // Freed before the result is tested, so the throw below does not leak the block.
  GlobalFree(block);
  if (!written) throw std::runtime_error(why.empty() ? path + ": cannot write the picture" : why);
}

}  // namespace uao::viewer
