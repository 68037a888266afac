// A page of A4 at 600 dpi in 24 bits (4960 x 7016, a 104 MB BMP file) read and written again,
// which is what burning a file without annotations costs, beside the least a program that
// replaces a file with a copy must do: read it once into a buffer of its size and write that
// to a temporary file, flushed to the disk and renamed over the output, as our writer does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "page/page_image.h"

namespace {

// Benchmark programs may run side by side, so the files carry the process id.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("uao_bench_page_" + std::to_string(getpid()) + "_" + name))
      .string();
}

const std::string& PageFile() {
  static const std::string path = [] {
    std::string file = TempPath("page.bmp");
    uao::Result<uao::PageImage> page = uao::PageImage::Blank(4960, 7016, 24, 600);
    if (!page || !page->Write(file, uao::ImageFormat::kBmp)) {
      std::fprintf(stderr, "cannot write the page\n");
      std::abort();
    }
    return file;
  }();
  return path;
}

void BM_ReadAndWritePage(benchmark::State& state) {
  const std::string out = TempPath("burned.bmp");
  for (auto _ : state) {
    uao::Result<uao::PageImage> page = uao::PageImage::Read(PageFile());
    if (!page || !page->Write(out, uao::ImageFormat::kBmp)) state.SkipWithError("cannot read or write the page");
  }
  std::remove(out.c_str());
}
BENCHMARK(BM_ReadAndWritePage)->Unit(benchmark::kMillisecond)->UseRealTime();

bool WriteWhole(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void BM_CopyFile(benchmark::State& state) {
  const std::string out = TempPath("copy.bmp");
  for (auto _ : state) {
    const int in = ::open(PageFile().c_str(), O_RDONLY);
    const auto size = static_cast<size_t>(std::filesystem::file_size(PageFile()));
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    size_t got = 0;
    for (ssize_t n = 0; got < size && (n = ::read(in, bytes.get() + got, size - got)) > 0;)
      got += static_cast<size_t>(n);
    ::close(in);
    std::string temp = out + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    const bool written = got == size && WriteWhole(fd, bytes.get(), size) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(temp.c_str(), out.c_str()) != 0) state.SkipWithError("cannot copy the page");
  }
  std::remove(out.c_str());
}
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(PageFile().c_str());
  return 0;
}
