// A BMP file is a file header in front of the packed DIB, so any valid block is written
// exactly as it is.
#include <cstring>

#include "host_bindings/codecs/codec_internal.h"

namespace uao::codecs {

BITMAPFILEHEADER BmpFileHeader(const DibLayout& layout) {
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfSize = static_cast<DWORD>(sizeof file + layout.TotalBytes());
  file.bfOffBits = static_cast<DWORD>(sizeof file + layout.pixelOffset);
  return file;
}

std::vector<uint8_t> EncodeBmp(const uint8_t* block, const DibLayout& layout) {
  const BITMAPFILEHEADER file = BmpFileHeader(layout);
  std::vector<uint8_t> out(sizeof file + layout.TotalBytes());
  std::memcpy(out.data(), &file, sizeof file);
  std::memcpy(out.data() + sizeof file, block, layout.TotalBytes());
  return out;
}

}  // namespace uao::codecs
