// Vemo::CombineImage of a 500 x 300 true-colour stamp through a grey mask over a part of an A4
// page at 300 dpi; its peer is pixman's masked composite of the same rectangle (in
// BM_PixmanMaskedComposite/bpp:24/rect:1).
#include "bench/gdi/page.h"
#include "host_bindings/image.h"

namespace uao::gdi::bench {
namespace {

constexpr DWORD kDotsPerMetre = 11811;  // 300 dpi

void BM_VemoCombineImage(benchmark::State& state) {
  Vemo page, stamp, mask;
  if (!page.CreateImage(24, kPageWidth, kPageHeight, 0, nullptr, kDotsPerMetre, kDotsPerMetre, 15, 0, 0) ||
      !stamp.CreateImage(24, kRect.w, kRect.h, 0, nullptr, kDotsPerMetre, kDotsPerMetre, 15, 0, 0) ||
      !mask.CreateImage(8, kRect.w, kRect.h, 0, nullptr, kDotsPerMetre, kDotsPerMetre, 15, 0, 0)) {
    state.SkipWithError("cannot make the images");
    return;
  }
  page.Clear(0x00C08040);
  stamp.Clear(0x00204080);
  mask.Clear(0x80);
  POINT at{kRect.x, kRect.y};
  for (auto _ : state) {
    benchmark::DoNotOptimize(stamp.CombineImage(&page, &mask, &at, nullptr, nullptr, 0, 100));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(kRect, 24));
}
BENCHMARK(BM_VemoCombineImage);

}  // namespace
}  // namespace uao::gdi::bench
