// Burning a document of 100 mixed annotations into a two-level, an 8-bit grey and a 24-bit A4
// page, beside cairo drawing the same shapes straight onto an A1, A8 and RGB24 page.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/annotations/bench_scene.h"
#include "bench/annotations/cairo_peer.h"
#include "page/burn.h"

namespace uao::bench {
namespace {

void BM_Burn100(benchmark::State& state) {
  auto page = MakePage(static_cast<int>(state.range(0)));
  std::vector<Placed> list = HundredMixed();
  for (auto _ : state) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) uao::BurnAnnotation(*page, *it->annotation);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_Burn100)->ArgName("bpp")->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_CairoBurn100(benchmark::State& state) {
  const int bitCount = static_cast<int>(state.range(0));
  cairo_surface_t* surface = CairoPage(bitCount);
  cairo_t* cr = AliasedContext(surface);
  std::vector<Placed> list = HundredMixed();
  std::vector<std::unique_ptr<CairoShape>> shapes;
  shapes.reserve(list.size());
  for (const Placed& placed : list) shapes.push_back(std::make_unique<CairoShape>(placed.shape));
  for (auto _ : state) {
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
      if (bitCount == 24) {
        (*it)->Draw(cr);
      } else {
        (*it)->Burn(cr);
      }
    }
    cairo_surface_flush(surface);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoBurn100)->ArgName("bpp")->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace uao::bench
