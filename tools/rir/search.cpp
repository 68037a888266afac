/*
 * Searches files on several threads and returns one result for each item. The workers draw item
 * numbers from a shared counter, and each has its own Searcher, so no annotation object is shared
 * between them. Within a file, ScanListBlock asks the Searcher for an object to read an entry into
 * and reports the entry once it is complete, which is when it is tested. The calling thread only
 * draws progress and then waits.
 */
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

// Searches each entry as soon as it is read, into one object per class that the worker keeps
// from file to file: making annotations takes a lock (see NewAnnotation), reading into them
// does not.
class Searcher : public ListVisitor {
 public:
  Searcher(const std::string& text, bool matchCase) : text_(text), matchCase_(matchCase ? 1 : 0) {}

  SearchResult Search(const SearchItem& item) {
    SearchResult result;
    // The previous file's matches were moved out, which leaves the vector valid but with
    // unspecified contents; clearing it gives a known empty start.
    matches_.clear();
    try {
      std::optional<std::vector<BYTE>> bytes = item.onlyIfAnnotationFile
                                                   ? ReadFileIf(item.path, kSniffBytes, LooksLikeAnnotationFile)
                                                   : std::optional<std::vector<BYTE>>(ReadWholeFile(item.path));
      // A file that does not look like an annotation file is skipped without an error, and
      // searched stays false.
      if (!bytes) return result;
      result.searched = true;
      ScanListBlock(*bytes, item.path, *this);
    } catch (const Error& e) {
      result.error = e.what();
    } catch (const CException& e) {
      result.error = item.path + ": " + e.what();
    } catch (const std::exception& e) {
      result.error = item.path + ": " + e.what();
    }
    // Matches before a failure count: the entries they are in were read completely.
    result.matches = std::move(matches_);
    return result;
  }

  CUAO& Target(std::string_view className) override {
    for (const auto& object : objects_) {
      if (ClassName(*object) == className) return *object;
    }
    std::unique_ptr<CUAO> object(NewAnnotation(className));
    if (object == nullptr) Fail(className, "is not a registered annotation class");
    objects_.push_back(std::move(object));
    // Growing the vector moves only the pointers, so references returned earlier stay valid.
    return *objects_.back();
  }

  void Complete(size_t index, CUAO& annotation) override {
    if (annotation.Find(text_.c_str(), matchCase_) != 0) matches_.push_back({index, ClassName(annotation)});
  }

 private:
  const std::string& text_;
  int matchCase_;
  std::vector<std::unique_ptr<CUAO>> objects_;
  std::vector<AnnotationMatch> matches_;
};

}  // namespace

std::vector<SearchResult> SearchFiles(const std::vector<SearchItem>& items, const std::string& text, bool matchCase,
                                      unsigned jobs) {
  std::vector<SearchResult> results(items.size());
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  auto work = [&] {
    Searcher searcher(text, matchCase);
    for (size_t i = next++; i < items.size(); i = next++) {
      // Each number is handed out once, so no two workers write the same slot and the results need
      // no lock.
      results[i] = searcher.Search(items[i]);
      ++done;
    }
  };
  // At least one worker and no more than there are items: 8 jobs for 3 items give 3 workers, and 0
  // jobs give 1.
  size_t workers = std::clamp<size_t>(jobs, 1, std::max<size_t>(items.size(), 1));
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (size_t i = 0; i < workers; ++i) threads.emplace_back(work);
  {
    ProgressBar progress(items.size());
    // Without a visible bar this ends at once and the joins do the waiting.
    while (progress.Shown() && done < items.size()) {
      progress.Draw(done);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  for (std::thread& t : threads) t.join();
  return results;
}

}  // namespace uao::rir
