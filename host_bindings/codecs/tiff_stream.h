// libtiff over memory: a read stream over a caller's buffer or a write stream into a growing
// vector, with libtiff's errors and warnings caught here instead of printed.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host_bindings/codecs/codec_internal.h"

namespace uao::codecs {

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

class TiffStream {
 public:
  explicit TiffStream(Bytes in) : input(in) {}
  explicit TiffStream(std::vector<uint8_t>* out) : output(out) {}

  // Opens with `mode` ("r" or "w"); fails with libtiff's reason. Reading refuses single
  // allocations beyond what `maxPixels` pictures need.
  TiffHandle Open(const char* mode, uint64_t maxPixels);

  std::string error;  // the first error libtiff reported

  Bytes input;
  std::vector<uint8_t>* output = nullptr;
  uint64_t pos = 0;
};

}  // namespace uao::codecs
