// Searching many annotation files for a text, in parallel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace uao::rir {

struct SearchItem {
  std::string path;
  // Files found in a directory are searched only when their first bytes are those of an
  // annotation file; files named by the user always are.
  bool onlyIfAnnotationFile = false;
};

struct AnnotationMatch {
  size_t index;  // in the list, head (newest) first, as dump numbers them
  std::string_view className;
};

struct SearchResult {
  bool searched = false;  // false for a directory's file that is not an annotation file
  std::vector<AnnotationMatch> matches;
  std::string error;  // the file could not be read completely (matches are from what was read)
};

// Each annotation's own Find decides a match (matchCase 1: case-sensitive substring; 0: both
// sides upper-cased), as the document's search in a file does. `text` is in the ANSI code
// page. Results are in the order of `items`; `jobs` workers share the files.
std::vector<SearchResult> SearchFiles(const std::vector<SearchItem>& items, const std::string& text, bool matchCase,
                                      unsigned jobs);

}  // namespace uao::rir
