// The masked stamp's composition with the page (DrawToMask), 500 x 300 on every page type and
// 250 x 150, 500 x 300 and 1000 x 600 on the same 24-bit page, beside pixman composing the
// picture through the mask over the page part.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/annotations/bench_scene.h"
#include "bench/annotations/cairo_peer.h"

namespace uao::bench {
namespace {

// At (800, 1200) even the largest stamp, 1000 x 600, ends at (1800, 1800), well inside the page.
constexpr int kX = 800;
constexpr int kY = 1200;

// Each round deletes the picture DrawToMask returns, so its allocation and release are timed; page
// and stamp are made once beforehand.
void Compose(benchmark::State& state, int bitCount, int width, int height) {
  auto page = MakePage(bitCount);
  Placed stamp = PlaceMaskedStamp(kX, kY, width, height);
  for (auto _ : state) delete stamp.annotation->DrawToMask(0, page.get());
  // An item is a pixel, 150,000 a round for 500 x 300, so the rates of different sizes can be
  // compared.
  state.SetItemsProcessed(state.iterations() * int64_t{width} * height);
}

void PixmanCompose(benchmark::State& state, int bitCount, int width, int height) {
  cairo_surface_t* surface = CairoPage(bitCount);
  pixman_image_t* page = PixmanOver(surface);
  Placed stamp = PlaceMaskedStamp(kX, kY, width, height);
  // Holds the picture and mask surfaces for the whole run, so the loop pays for composing and for
  // the result image alone.
  const CairoShape shape(stamp.shape);
  for (auto _ : state) shape.Mask(page);
  state.SetItemsProcessed(state.iterations() * int64_t{width} * height);
  // The view goes before the surface whose pixels it uses.
  pixman_image_unref(page);
  cairo_surface_destroy(surface);
}

void BM_MaskedStamp(benchmark::State& state) { Compose(state, static_cast<int>(state.range(0)), 500, 300); }
BENCHMARK(BM_MaskedStamp)->ArgName("bpp")->Arg(1)->Arg(8)->Arg(24);

void BM_PixmanMaskedStamp(benchmark::State& state) { PixmanCompose(state, static_cast<int>(state.range(0)), 500, 300); }
BENCHMARK(BM_PixmanMaskedStamp)->ArgName("bpp")->Arg(1)->Arg(8)->Arg(24);

void BM_MaskedStampArea(benchmark::State& state) {
  Compose(state, 24, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
// Each size has four times the pixels of the one before: 37,500, 150,000 and 600,000.
BENCHMARK(BM_MaskedStampArea)->ArgNames({"w", "h"})->Args({250, 150})->Args({500, 300})->Args({1000, 600});

void BM_PixmanMaskedStampArea(benchmark::State& state) {
  PixmanCompose(state, 24, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_PixmanMaskedStampArea)->ArgNames({"w", "h"})->Args({250, 150})->Args({500, 300})->Args({1000, 600});

}  // namespace
}  // namespace uao::bench
