#include "tools/rir/search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include "annotations/base.h"
#include "platform/afx/exceptions.h"
#include "tools/rir/error.h"
#include "tools/rir/fields.h"
#include "tools/rir/file_format.h"
#include "tools/rir/file_io.h"
#include "tools/rir/progress.h"

namespace uao::rir {
namespace {

SearchResult SearchOne(const SearchItem& item, const std::string& text, bool matchCase) {
  SearchResult result;
  std::vector<std::unique_ptr<CUAO>> annotations;
  try {
    std::optional<std::vector<BYTE>> bytes = item.onlyIfAnnotationFile
                                                 ? ReadFileIf(item.path, kSniffBytes, LooksLikeAnnotationFile)
                                                 : std::optional<std::vector<BYTE>>(ReadWholeFile(item.path));
    if (!bytes) return result;
    result.searched = true;
    ReadListBlock(*bytes, item.path, annotations);
  } catch (const Error& e) {
    result.error = e.what();
  } catch (const CException& e) {
    result.error = item.path + ": " + e.what();
  } catch (const std::exception& e) {
    result.error = item.path + ": " + e.what();
  }
  for (size_t i = 0; i < annotations.size(); ++i) {
    if (annotations[i]->Find(text.c_str(), matchCase ? 1 : 0) != 0) {
      result.matches.push_back({i, ClassName(*annotations[i])});
    }
  }
  return result;
}

}  // namespace

std::vector<SearchResult> SearchFiles(const std::vector<SearchItem>& items, const std::string& text, bool matchCase,
                                      unsigned jobs) {
  std::vector<SearchResult> results(items.size());
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  auto work = [&] {
    for (size_t i = next++; i < items.size(); i = next++) {
      results[i] = SearchOne(items[i], text, matchCase);
      ++done;
    }
  };
  size_t workers = std::clamp<size_t>(jobs, 1, std::max<size_t>(items.size(), 1));
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (size_t i = 0; i < workers; ++i) threads.emplace_back(work);
  {
    ProgressBar progress(items.size());
    while (progress.Shown() && done < items.size()) {
      progress.Draw(done);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  for (std::thread& t : threads) t.join();
  return results;
}

}  // namespace uao::rir
