/*
 * Gives the benchmarks a patterned surface and two views of its pixels, a DC made in the
 * constructor and a pixman image made on first request and then kept. Both views use the surface's
 * own bits, so the destructor body releases them before the surface member goes. What one library
 * draws is therefore at once in the pixels the other works on.
 */
#include "bench/gdi/page.h"

#include <cstdio>
#include <cstdlib>

namespace uao::gdi::bench {

Page::Page(int bpp, int width, int height) {
  RGBQUAD grey[256];
  for (int i = 0; i < 256; ++i) grey[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  surface_ = Surface::Create(width, -height, bpp, bpp <= 8 ? grey : nullptr, bpp <= 8 ? 1 << bpp : 0);
  if (!surface_) {
    std::fprintf(stderr, "cannot make a %d x %d page of %d bits\n", width, height, bpp);
    std::abort();
  }
  // Every page starts with the same ramp, so no pass works on pages of zeros.
  for (int y = 0; y < height; ++y) {
    uint8_t* row = surface_->Row(y);
    // The sum wraps at 256: byte 255 of row 1 becomes 0.
    for (int i = 0; i < surface_->StrideBytes(); ++i) row[i] = static_cast<uint8_t>(i + y);
  }
  hdc_ = CreateSurfaceDC(surface_.get());
}

Page::~Page() {
  if (pixman_) pixman_image_unref(pixman_);
  DeleteDC(hdc_);
}

pixman_image_t* Page::Pixman() {
  if (pixman_) return pixman_;
  pixman_format_code_t format = surface_->Bpp() == 8    ? PIXMAN_a8
                                : surface_->Bpp() == 24 ? PIXMAN_r8g8b8
                                                        : PIXMAN_x8r8g8b8;
  // The stride is in bytes here, unlike the 32-bit words pixman_blt and pixman_fill take.
  pixman_ = pixman_image_create_bits(format, surface_->Width(), surface_->Height(),
                                     reinterpret_cast<uint32_t*>(surface_->Bits()), surface_->StrideBytes());
  return pixman_;
}

void DepthsAndAreas(benchmark::internal::Benchmark* b, std::initializer_list<int> depths) {
  b->ArgNames({"bpp", "rect"});
  for (int bpp : depths)
    for (int area = 0; area < 2; ++area) b->Args({bpp, area});
}

}  // namespace uao::gdi::bench
