/*
 * Searches files on several threads. Workers draw item indexes from one atomic counter, and each
 * has its own Searcher, so matchers, annotation objects and pending matches are not shared. A
 * Searcher reads a file and lets ScanListBlock call back: Target supplies the object an entry is
 * read into, and Complete runs a FieldSearch over its fields. Failures end up as text in the
 * file's own result, so one bad file does not stop the others.
 */
#include "tools/rir/search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "annotations/base.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/string.h"
#include "platform/win/code_page.h"
#include "tools/rir/error.h"
#include "tools/rir/fields.h"
#include "tools/rir/file_format.h"
#include "tools/rir/file_io.h"
#include "tools/rir/file_kind.h"
#include "tools/rir/progress.h"
#include "tools/rir/standard_streams.h"
#include "tools/rir/utf8_hint.h"

namespace uao::rir {
namespace {

// The text fields of one annotation that hold the text. Without allFields, only the texts
// that the kinds' own Find searches: those of sticky notes and text annotations.
class FieldSearch : public FieldVisitor {
 public:
  FieldSearch(const TextMatcher& matcher, bool allFields, std::string_view className)
      : matcher_(matcher), searched_(allFields || className == "CUAOSticker" || className == "CUAOText") {}

  void Int(const char*, int&) override {}
  void Dword(const char*, DWORD&) override {}
  void Rect(const char*, RECT&) override {}
  void Font(const char*, LOGFONTA&) override {}
  void Position(const char*, SCCVWPOStag&) override {}
  void Points(const char*, CPointArray&) override {}
  void Picture(const char*, HGLOBAL&) override {}
  void Text(const char* key, CString& value) override {
    if (!searched_) return;
    // The length is passed explicitly, so a zero byte inside the text does not cut it short.
    const std::string_view text(value, static_cast<size_t>(value.GetLength()));
    // Noted before the search, so a text without a match counts for the UTF-8 warning too.
    NoteTextBytes(text, matcher_.CodePage());
    std::optional<TextMatch> found = matcher_.Find(text);
    if (!found) return;
    // With "red" sought in "the red fox" and two characters of context, the offsets are 2, 4, 7
    // and 9: before is "e ", match "red", after " f", and both flags are true.
    fields.push_back({key, std::string(text.substr(found->contextBegin, found->begin - found->contextBegin)),
                      std::string(text.substr(found->begin, found->end - found->begin)),
                      std::string(text.substr(found->end, found->contextEnd - found->end)), found->contextBegin > 0,
                      found->contextEnd < text.size()});
  }

  std::vector<FieldMatch> fields;

 private:
  const TextMatcher& matcher_;
  bool searched_;
};

// Searches each entry as soon as it is read, into one object per class that the worker keeps
// from file to file: making annotations takes a lock (see NewAnnotation), reading into them
// does not.
class Searcher : public ListVisitor {
 public:
  Searcher(const std::string& text, const SearchOptions& options)
      : matcher_(text, GetACP(), options.match), allFields_(options.allFields) {}

  SearchResult Search(const SearchItem& item) {
    SearchResult result;
    // The last search moved this vector out, which leaves its contents unspecified, so it is
    // cleared before reuse.
    matches_.clear();
    // Declared outside the try so that the handlers can tell a failed read (empty) from a failure
    // while scanning bytes already read.
    std::optional<std::vector<BYTE>> bytes;
    try {
      bytes = item.onlyIfAnnotationFile ? ReadFileIf(item.path, kSniffBytes, LooksLikeAnnotationFile)
                                        : std::optional<std::vector<BYTE>>(ReadInput(item.path));
      // The file did not pass the sniffing test; the result keeps searched false and no error.
      if (!bytes) return result;
      result.searched = true;
      ScanListBlock(*bytes, item.path, *this);
    } catch (const Error& e) {
      result.error = bytes ? ExplainedReadError(*bytes, item.path, e.what()) : e.what();
    } catch (const CMemoryException&) {
      // The first handler that fits wins, so the narrower exception types stand before the general
      // CException and std::exception.
      result.error = item.path + ": out of memory while searching it";
    } catch (const std::bad_alloc&) {
      result.error = item.path + ": out of memory while searching it";
    } catch (const CException& e) {
      result.error = item.path + ": " + e.what();
    } catch (const std::system_error& e) {
      result.error = item.path + ": cannot search it: " + e.code().message();
    } catch (const std::exception& e) {
      result.error = item.path + ": " + e.what();
    }
    // Matches before a failure count: the entries they are in were read completely.
    result.matches = std::move(matches_);
    return result;
  }

  // Returns the same object for each entry of a class, so its contents last only until the next
  // entry of that class is read. The vector holds pointers, so the reference stays valid when
  // objects_ grows.
  CUAO& Target(std::string_view className) override {
    for (const auto& object : objects_) {
      if (ClassName(*object) == className) return *object;
    }
    std::unique_ptr<CUAO> object(NewAnnotation(className));
    if (object == nullptr) Fail(className, "is not a registered annotation class");
    objects_.push_back(std::move(object));
    return *objects_.back();
  }

  void Complete(size_t index, CUAO& annotation) override {
    FieldSearch search(matcher_, allFields_, ClassName(annotation));
    VisitRecordFields(annotation, search);
    // Annotations without a hit are left out, so the indexes in the result can have gaps.
    if (!search.fields.empty())
      matches_.push_back({index, ClassName(annotation), annotation.rcPos, std::move(search.fields)});
  }

 private:
  TextMatcher matcher_;
  bool allFields_;
  std::vector<std::unique_ptr<CUAO>> objects_;
  std::vector<AnnotationMatch> matches_;
};

}  // namespace

std::vector<SearchResult> SearchFiles(const std::vector<SearchItem>& items, const std::string& text, bool matchCase,
                                      unsigned jobs) {
  SearchOptions options;
  options.match.ignoreCase = !matchCase;
  return SearchFiles(items, text, options, jobs);
}

std::vector<SearchResult> SearchFiles(const std::vector<SearchItem>& items, const std::string& text,
                                      const SearchOptions& options, unsigned jobs) {
  // Sized in advance: each worker writes only the elements whose index it drew, so no lock is
  // needed and the results keep the order of the items.
  std::vector<SearchResult> results(items.size());
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  auto work = [&] {
    Searcher searcher(text, options);
    // The atomic increment gives each index to one worker. A worker stops when it draws an index
    // past the end.
    for (size_t i = next++; i < items.size(); i = next++) {
      results[i] = searcher.Search(items[i]);
      ++done;
    }
  };
  // At least one worker and no more than there are items: 0 jobs give 1, 8 jobs for 3 items give
  // 3, and no items still give 1.
  size_t workers = std::clamp<size_t>(jobs, 1, std::max<size_t>(items.size(), 1));
  std::vector<std::thread> threads;
  threads.reserve(workers);
  // Without the threads asked for the search goes on with those that started, or here.
  try {
    for (size_t i = 0; i < workers; ++i) threads.emplace_back(work);
  } catch (const std::system_error&) {
  }
  // Runs the whole search on the calling thread; done then equals the item count, so the progress
  // loop below ends at once.
  if (threads.empty()) work();
  {
    ProgressBar progress(items.size());
    while (progress.Shown() && done < items.size()) {
      progress.Draw(done);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  // The workers use the locals above by reference, so they must have ended before the function
  // returns.
  for (std::thread& t : threads) t.join();
  return results;
}

}  // namespace uao::rir
