// rir find over 10,000 annotation files on disk, with 1 to N workers, beside a plain loop that
// reads the same files and scans their bytes for the text (no parsing) with as many threads.
//
// Each file holds ten annotations: four sticky notes and two text annotations with short
// texts, a line, a mark, a stroke of 20 points and a text stamp; one file in 100 holds the
// text searched for. The files are made once per run in a temporary directory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "tools/rir/file_format.h"
#include "tools/rir/file_io.h"
#include "tools/rir/search.h"

namespace {

using uao::rir::AnnotationFile;
using uao::rir::SearchItem;

constexpr int kFiles = 10000;
constexpr const char* kNeedle = "quarterly";

std::vector<BYTE> MakeFile(int index) {
  AnnotationFile file;
  file.prototypes = uao::rir::DefaultPrototypes(uao::rir::FileVersion::k2003);
  auto note = [&](const std::string& text) {
    auto sticker = std::make_unique<CUAOSticker>();
    sticker->strText = text.c_str();
    sticker->rcPos = {10, 10, 200, 60};
    file.annotations.push_back(std::move(sticker));
  };
  for (int i = 0; i < 4; ++i) note("Note " + std::to_string(index) + "." + std::to_string(i) + ": check the figures");
  for (int i = 0; i < 2; ++i) {
    auto text = std::make_unique<CUAOText>();
    text->strText = (i == 1 && index % 100 == 0) ? "see the quarterly report" : "reviewed, no changes";
    file.annotations.push_back(std::move(text));
  }
  file.annotations.push_back(std::make_unique<CUAOLine>());
  file.annotations.push_back(std::make_unique<CUAOMark>());
  auto stroke = std::make_unique<CUAOStroke>();
  for (int i = 0; i < 20; ++i) stroke->arrPoint.Add(CPoint(i * 3, i * 2));
  file.annotations.push_back(std::move(stroke));
  auto stamp = std::make_unique<CUAOTextStamp>();
  stamp->strRawText = "Approved %d";
  stamp->strText = "Approved 7/15/2005";
  file.annotations.push_back(std::move(stamp));
  return uao::rir::WriteAnnotationFile(file, "bench");
}

class Corpus {
 public:
  Corpus() {
    dir_ = std::filesystem::temp_directory_path() / ("rir_find_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    for (int i = 0; i < kFiles; ++i) {
      std::string path = (dir_ / ("doc" + std::to_string(i) + ".rir")).string();
      std::vector<BYTE> bytes = MakeFile(i);
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      items_.push_back({path, true});
      bytes_ += bytes.size();
    }
  }
  ~Corpus() { std::filesystem::remove_all(dir_); }
  Corpus(const Corpus&) = delete;
  Corpus& operator=(const Corpus&) = delete;

  const std::vector<SearchItem>& Items() const { return items_; }
  size_t Bytes() const { return bytes_; }

 private:
  std::filesystem::path dir_;
  std::vector<SearchItem> items_;
  size_t bytes_ = 0;
};

// CPU time of every thread of the process, in microseconds. On a shared machine the wall time
// of many workers depends on the cores left free; the CPU time per file shows whether the work
// itself grows with the number of workers (contention) or stays the same.
double ProcessCpuMicroseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto micros = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
  return micros(usage.ru_utime) + micros(usage.ru_stime);
}

Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

void BM_RirFind(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  size_t found = 0;
  double cpuStart = ProcessCpuMicroseconds();
  for (auto _ : state) {
    std::vector<uao::rir::SearchResult> results =
        uao::rir::SearchFiles(corpus.Items(), kNeedle, true, static_cast<unsigned>(state.range(0)));
    found = 0;
    for (const auto& r : results) found += r.matches.empty() ? 0 : 1;
    benchmark::DoNotOptimize(found);
  }
  state.counters["cpu_us_per_file"] =
      (ProcessCpuMicroseconds() - cpuStart) / static_cast<double>(state.iterations() * kFiles);
  if (found != kFiles / 100) state.SkipWithError("wrong number of files found");
  state.SetItemsProcessed(state.iterations() * kFiles);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.Bytes()));
}

// The same files read and scanned by the same number of threads, each taking the next file.
void BM_PlainReadAndScan(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  const auto& items = corpus.Items();
  double cpuStart = ProcessCpuMicroseconds();
  for (auto _ : state) {
    std::atomic<size_t> next{0};
    std::atomic<size_t> found{0};
    auto work = [&] {
      for (size_t i = next++; i < items.size(); i = next++) {
        std::vector<BYTE> bytes = uao::rir::ReadWholeFile(items[i].path);
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (text.find(kNeedle) != std::string_view::npos) ++found;
      }
    };
    std::vector<std::thread> threads;
    for (int64_t t = 0; t < state.range(0); ++t) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();
    benchmark::DoNotOptimize(found.load());
  }
  state.counters["cpu_us_per_file"] =
      (ProcessCpuMicroseconds() - cpuStart) / static_cast<double>(state.iterations() * kFiles);
  state.SetItemsProcessed(state.iterations() * kFiles);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.Bytes()));
}

void WorkerCounts(benchmark::internal::Benchmark* b) {
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned jobs = 1; jobs < cores; jobs *= 2) b->Arg(jobs);
  b->Arg(cores);
}

}  // namespace

BENCHMARK(BM_RirFind)->Apply(WorkerCounts)->ArgName("jobs")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadAndScan)->Apply(WorkerCounts)->ArgName("jobs")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
