/*
 * Lets Python run the annotation text search and get plain tuples back. Search turns the text into
 * bytes of the chosen code page, searches the files for those bytes and flattens each file's
 * result. MatchJson renders every match with the same codec, so the query and the text shown
 * around a hit share one code page. Matches leave as JSON text, so the match types need no binding
 * of their own.
 */
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "python/src/binding.h"
#include "tools/rir/commands.h"
#include "tools/rir/json_fields.h"
#include "tools/rir/search.h"

namespace uao::python {

namespace {

// As 'rir find' shows them by default.
constexpr size_t kContextChars = 20;

// One annotation's match as 'rir find --json' prints it.
rir::Json MatchJson(const rir::AnnotationMatch& match, const rir::TextCodec& codec) {
  rir::Json fields = rir::Json::array();
  for (const rir::FieldMatch& field : match.fields) {
    fields.push_back(rir::Json{{"field", field.field},
                               {"before", rir::TextToJson(field.before, codec)},
                               {"match", rir::TextToJson(field.match, codec)},
                               {"after", rir::TextToJson(field.after, codec)},
                               {"moreBefore", field.moreBefore},
                               {"moreAfter", field.moreAfter}});
  }
  // The rectangle goes out as its four edges, left, top, right, bottom, not as a position and a
  // size.
  const RECT& r = match.rcPos;
  return rir::Json{{"index", match.index},
                   {"class", match.className},
                   {"rcPos", {r.left, r.top, r.right, r.bottom}},
                   {"fields", std::move(fields)}};
}

using FileResult = std::tuple<bool, std::string, std::string>;

// For each (path, only if it looks like an annotation file): whether it was searched, its
// matches as a JSON array, and the error that stopped reading it ("" for none).
std::vector<FileResult> Search(const std::vector<std::pair<std::string, bool>>& paths, const std::string& text,
                               bool ignoreCase, unsigned jobs, UINT codePage) {
  // The body works on C++ values alone; the vector becomes Python objects after it has returned.
  return Unlocked([&] {
    const rir::TextCodec codec = rir::UseCodePage(codePage);
    const std::optional<std::string> ansi = codec.ToAnsi(text);
    // Fail must not return, because *ansi is read below; text the code page cannot hold ends the
    // call before a file is searched.
    if (!ansi) rir::Fail("text", "has characters that code page " + std::to_string(codec.CodePage()) + " cannot hold");
    std::vector<rir::SearchItem> items;
    items.reserve(paths.size());
    for (const auto& [path, onlyIfAnnotationFile] : paths) items.push_back({path, onlyIfAnnotationFile});
    rir::SearchOptions options;
    options.match = {ignoreCase, false, kContextChars};
    // A jobs value of 0 is raised to 1.
    const std::vector<rir::SearchResult> results = rir::SearchFiles(items, *ansi, options, std::max(1u, jobs));
    std::vector<FileResult> out;
    out.reserve(results.size());
    for (const rir::SearchResult& result : results) {
      rir::Json matches = rir::Json::array();
      for (const rir::AnnotationMatch& match : result.matches) matches.push_back(MatchJson(match, codec));
      // Indent -1 writes one compact line, "[]" for a file without matches. The replace handler
      // puts U+FFFD in place of invalid UTF-8; the default one would throw and lose the results of
      // all files.
      out.emplace_back(result.searched, matches.dump(-1, ' ', false, rir::Json::error_handler_t::replace),
                       result.error);
    }
    return out;
  });
}

}  // namespace

void BindSearch(py::module_& m) {
  m.def(
      "search", &Search, py::arg("paths"), py::arg("text"), py::arg("ignore_case"), py::arg("jobs"),
      py::arg("code_page"),
      "Searches the files for the text as 'rir find' does, jobs files at once; code page 0 is UAO_CODEPAGE's or 1252.");
}

}  // namespace uao::python
