// Export of an A4 page at 300 dpi with 0 and 1,000 annotations of every kind to PDF, and import
// of the 1,000 back. With none, the export is qpdf writing the page alone: the peer, in the same
// run, that the annotations' share is measured against.
#include <benchmark/benchmark.h>

#include "bench/annotations/bench_scene.h"
#include "interchange/interchange.h"

namespace uao::bench {
namespace {

// Times PDF export and import over scenes built once per page depth and kept for the whole run.
// SceneOf makes the page and its annotations on first request, and Input borrows them for an
// export. Both come before the timed loops, which cover only the conversion and the release of its
// result.
constexpr int kAnnotations = 1000;

std::vector<Placed> Thousand() {
  std::vector<Placed> placed;
  for (int i = 0; i < kAnnotations; ++i) {
    const Kind kind = kKinds[static_cast<size_t>(i) % kKinds.size()];
    // Twenty columns by fifty rows: i = 999 falls in column 19, row 49, at x = 60 + 19 * 110 =
    // 2150 and y = 60 + 49 * 65 = 3245.
    placed.push_back(Place(kind, 60 + (i % 20) * 110, 60 + (i / 20) * 65, 0.5));
  }
  return placed;
}

struct Scene {
  std::unique_ptr<Vemo> page;
  std::vector<Placed> placed;
  std::vector<CUAO*> annotations;
};

Scene& SceneOf(int bitCount) {
  static Scene scenes[2];
  // Every depth but 1 shares the second slot, so a third depth would get the page made there
  // first.
  Scene& scene = scenes[bitCount == 1 ? 0 : 1];
  if (!scene.page) {
    scene.page = MakePage(bitCount);
    scene.placed = Thousand();
    for (Placed& p : scene.placed) scene.annotations.push_back(p.annotation.get());
  }
  return scene;
}

interchange::ExportPage Input(Scene& scene, int count) {
  interchange::ExportPage input;
  input.page.image = scene.page.get();
  input.page.dpi = 300;
  // count must not exceed the scene's annotations; 0 leaves the list empty.
  input.annotations.assign(scene.annotations.begin(), scene.annotations.begin() + count);
  return input;
}

void BM_ExportPdf(benchmark::State& state) {
  Scene& scene = SceneOf(static_cast<int>(state.range(0)));
  const interchange::ExportPage input = Input(scene, static_cast<int>(state.range(1)));
  size_t bytes = 0;
  for (auto _ : state) {
    interchange::ExportResult result = interchange::ExportPdf({&input, 1}, {});
    bytes = result.bytes.size();
    benchmark::DoNotOptimize(result.bytes.data());
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportPdf)
    ->ArgNames({"bits", "annotations"})
    ->Args({1, 0})
    ->Args({1, kAnnotations})
    ->Args({24, 0})
    ->Args({24, kAnnotations})
    ->Unit(benchmark::kMillisecond);

void BM_ImportPdf(benchmark::State& state) {
  Scene& scene = SceneOf(1);
  const interchange::ExportPage input = Input(scene, kAnnotations);
  const std::vector<uint8_t> pdf = interchange::ExportPdf({&input, 1}, {}).bytes;
  for (auto _ : state) {
    interchange::ImportResult result = interchange::ImportPdf(pdf, {});
    benchmark::DoNotOptimize(result.annotations.data());
  }
  // Inverting the rate gives seconds per annotation: an import taking 50 ms shows 50 ms / 1000 =
  // 50 us.
  state.counters["per_annotation"] =
      benchmark::Counter(kAnnotations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace uao::bench
