// Reads arbitrary bytes as a page image through the page API. A page read must keep its size
// and depth through the lossless formats (PNG holds a 32-bit page's pixels as 24-bit RGB), and
// its resolution where it has one on both axes (the writers store none when either is missing).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "page/page_image.h"

namespace {

int ExpectedDepth(int bitCount, uao::ImageFormat format) {
  return format == uao::ImageFormat::kPng && bitCount == 32 ? 24 : bitCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto page = uao::PageImage::Decode(std::span<const uint8_t>(data, size), "page");
  if (!page) return 0;
  const uao::PageImage& read = page.Value();
  if (read.IsEmpty() || read.Width() < 1 || read.Height() < 1) std::abort();
  // Writing is only exercised on small pages, so the fuzzer spends its time in the readers.
  if (static_cast<uint64_t>(read.Width()) * static_cast<uint64_t>(read.Height()) > 4096) return 0;
  for (uao::ImageFormat format : {uao::ImageFormat::kPng, uao::ImageFormat::kBmp}) {
    auto bytes = read.Encode(format);
    if (!bytes) std::abort();
    auto again = uao::PageImage::Decode(bytes.Value(), "again");
    if (!again) std::abort();
    const uao::PageImage& back = again.Value();
    if (back.Width() != read.Width() || back.Height() != read.Height() ||
        back.BitCount() != ExpectedDepth(read.BitCount(), format) ||
        (static_cast<int32_t>(read.Image().GetDpmY()) > 0 && back.Dpi() != read.Dpi())) {
      std::abort();
    }
  }
  return 0;
}
