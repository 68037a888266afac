// BMP reader: any input must be refused cleanly or give a valid block, and a block read
// from a BMP file must come back unchanged through the BMP writer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host_bindings/codecs/image_io.h"
#include "platform/win/global_memory.h"

namespace {

// Small enough that hostile headers asking for huge pictures stay fast to refuse or fill.
constexpr uao::codecs::ReadLimits kLimits{uint64_t{1} << 22};

bool SameBlocks(HGLOBAL a, HGLOBAL b) {
  size_t size = GlobalSize(a);
  if (size != GlobalSize(b)) return false;
  bool same = std::memcmp(GlobalLock(a), GlobalLock(b), size) == 0;
  GlobalUnlock(a);
  GlobalUnlock(b);
  return same;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace uao::codecs;
  std::string why;
  HGLOBAL dib = ReadImage(data, size, ImageFormat::kBmp, &why, kLimits);
  if (dib == nullptr) return 0;
  if (!ValidateDib(dib, &why)) std::abort();
  std::vector<uint8_t> file;
  if (!WriteImage(dib, ImageFormat::kBmp, &file, &why)) std::abort();
  HGLOBAL again = ReadImage(file.data(), file.size(), ImageFormat::kBmp, &why, kLimits);
  if (again == nullptr || !SameBlocks(dib, again)) std::abort();
  GlobalFree(again);
  GlobalFree(dib);
  return 0;
}
