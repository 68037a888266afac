// Loading one annotation file in C++ as rir does (the whole file read, then parsed into its
// annotations): the peer of uao.read in bench_batch.py. The file is named by UAO_BENCH_FILE.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "tools/rir/file_format.h"
#include "tools/rir/file_io.h"

namespace {

void BM_LoadAnnotationFile(benchmark::State& state) {
  const char* path = std::getenv("UAO_BENCH_FILE");
  if (path == nullptr) {
    state.SkipWithError("UAO_BENCH_FILE names no annotation file");
    return;
  }
  for (auto _ : state) {
    uao::rir::AnnotationFile file = uao::rir::ReadAnnotationFile(uao::rir::ReadWholeFile(path), path);
    benchmark::DoNotOptimize(file.annotations.data());
  }
}

}  // namespace

BENCHMARK(BM_LoadAnnotationFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
