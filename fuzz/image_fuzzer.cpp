// All readers behind format sniffing (BMP, PNG, JPEG, TIFF): any input must be refused
// cleanly or give a valid block, which the lossless writers must take and give back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host_bindings/codecs/image_io.h"
#include "platform/win/global_memory.h"

namespace {

constexpr uao::codecs::ReadLimits kLimits{uint64_t{1} << 22};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace uao::codecs;
  std::string why;
  HGLOBAL dib = ReadImage(data, size, &why, kLimits);
  if (dib == nullptr) return 0;
  auto layout = ValidateDib(dib, &why);
  if (!layout) std::abort();
  // Writing is only exercised on small pictures, so the fuzzer spends its time in the readers.
  if (static_cast<uint64_t>(layout->width) * layout->rows <= 4096) {
    for (ImageFormat format : {ImageFormat::kPng, ImageFormat::kTiff}) {
      std::vector<uint8_t> file;
      if (!WriteImage(dib, format, &file, &why)) std::abort();
      HGLOBAL again = ReadImage(file.data(), file.size(), &why);
      if (again == nullptr) std::abort();
      GlobalFree(again);
    }
  }
  GlobalFree(dib);
  return 0;
}
