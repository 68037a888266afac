// Searching many annotation files for a text, in parallel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"
#include "tools/rir/text_match.h"

namespace uao::rir {

struct SearchItem {
  std::string path;
  // Files found in a directory are searched only when their first bytes are those of an
  // annotation file; files named by the user always are.
  bool onlyIfAnnotationFile = false;
};

// The first match in one text field, as bytes of the code page.
struct FieldMatch {
  std::string_view field;  // the member, "strText"
  std::string before;
  std::string match;
  std::string after;
  // Whether the text goes on beyond the context shown.
  bool moreBefore = false;
  bool moreAfter = false;
};

struct AnnotationMatch {
  size_t index;  // in the list, head (newest) first, as dump numbers them
  std::string_view className;
  RECT rcPos;
  std::vector<FieldMatch> fields;
};

struct SearchOptions {
  MatchOptions match;
  // Every text field of every kind (text stamps, the bitmap stamps' names and file names)
  // instead of the texts of sticky notes and text annotations.
  bool allFields = false;
};

struct SearchResult {
  bool searched = false;  // false for a directory's file that is not an annotation file
  std::vector<AnnotationMatch> matches;
  std::string error;  // the file could not be read completely (matches are from what was read)
};

// Searches the texts of the annotations for `text`, in the process's ANSI code page, as
// TextMatcher matches. Results are in the order of `items`; `jobs` workers share the files.
// Every text searched is noted for the UTF-8 warning.
std::vector<SearchResult> SearchFiles(const std::vector<SearchItem>& items, const std::string& text,
                                      const SearchOptions& options, unsigned jobs);
// The same with the default options: the texts that the kinds' own Find searches,
// case-sensitive (matchCase) or ignoring case.
std::vector<SearchResult> SearchFiles(const std::vector<SearchItem>& items, const std::string& text, bool matchCase,
                                      unsigned jobs);

}  // namespace uao::rir
