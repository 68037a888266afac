// Burns every annotation file of a folder into its page, several pages at a time:
//   burn_batch FOLDER OUT_FOLDER [JOBS]
// NAME.rir goes with the page NAME.png, NAME.tif, NAME.tiff or NAME.bmp beside it; the burned
// page is written to OUT_FOLDER in the page's own format. Each thread works on documents and
// pages of its own, which the library allows.
#include <uao/page.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Job {
  fs::path annotations;
  fs::path page;
  uao::ImageFormat format = uao::ImageFormat::kPng;
  std::string outcome;
  bool ok = false;
};

std::vector<Job> FindJobs(const fs::path& folder) {
  const std::vector<std::pair<std::string, uao::ImageFormat>> pages = {{".png", uao::ImageFormat::kPng},
                                                                       {".tif", uao::ImageFormat::kTiff},
                                                                       {".tiff", uao::ImageFormat::kTiff},
                                                                       {".bmp", uao::ImageFormat::kBmp}};
  std::vector<Job> jobs;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".rir") continue;
    Job job;
    job.annotations = entry.path();
    job.outcome = "no page beside it";
    for (const auto& [extension, format] : pages) {
      fs::path page = entry.path();
      page.replace_extension(extension);
      if (fs::exists(page)) {
        job.page = page;
        job.format = format;
        break;
      }
    }
    jobs.push_back(job);
  }
  std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.annotations < b.annotations; });
  return jobs;
}

// The job's outcome: what was burned, or the first error.
void Burn(Job& job, const fs::path& out) {
  if (job.page.empty()) return;
  auto annotations = uao::OpenDocument(job.annotations.string());
  if (!annotations) {
    job.outcome = annotations.GetError().Message();
    return;
  }
  auto page = uao::PageImage::Read(job.page.string());
  if (!page) {
    job.outcome = page.GetError().Message();
    return;
  }
  auto burned = uao::BurnPage(*annotations->doc, *page);
  if (!burned) {
    job.outcome = burned.GetError().Message();
    return;
  }
  if (auto written = page->Write((out / job.page.filename()).string(), job.format); !written) {
    job.outcome = written.GetError().Message();
    return;
  }
  job.ok = true;
  job.outcome = "burned " + std::to_string(burned->burned) + ", skipped " + std::to_string(burned->skipped);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: burn_batch FOLDER OUT_FOLDER [JOBS]\n");
    return 2;
  }
  std::vector<Job> jobs = FindJobs(argv[1]);
  const fs::path out = argv[2];
  const unsigned threads = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : std::thread::hardware_concurrency();
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < std::max(threads, 1u); ++i) {
    workers.emplace_back([&] {
      for (size_t j = next++; j < jobs.size(); j = next++) Burn(jobs[j], out);
    });
  }
  for (std::thread& worker : workers) worker.join();

  int failed = 0;
  for (const Job& job : jobs) {
    std::printf("%s: %s\n", job.annotations.filename().c_str(), job.outcome.c_str());
    if (!job.ok) ++failed;
  }
  std::printf("%zu pages burned, %d failed\n", jobs.size() - failed, failed);
  return failed == 0 ? 0 : 1;
}
