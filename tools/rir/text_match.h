// Where a text occurs in an annotation's text, for find: case-sensitive, or ignoring case by
// the rules of the code page (full Unicode case folding under UTF-8; in the other code pages
// the letters the code page's own upper-casing maps, as the library's search does), and
// optionally taking line breaks for spaces. Matches start and end on character boundaries.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace uao::rir {

struct MatchOptions {
  bool ignoreCase = false;
  // A run of blanks (spaces, tabs, CR, LF), in the text and in the pattern alike, counts as one
  // space, so a phrase broken across lines matches.
  bool ignoreLineBreaks = false;
  // Characters of context on each side of a match.
  size_t contextChars = 0;
};

// Byte offsets into the text searched: the match is [begin, end), its context
// [contextBegin, contextEnd).
struct TextMatch {
  size_t contextBegin;
  size_t begin;
  size_t end;
  size_t contextEnd;
};

class TextMatcher {
 public:
  // `pattern` is in `codePage`, which must also be the process's ANSI code page while matching
  // (double-byte characters follow it).
  TextMatcher(std::string_view pattern, UINT codePage, const MatchOptions& options);

  // The first match in the text, or nothing.
  std::optional<TextMatch> Find(std::string_view text) const;

  UINT CodePage() const { return codePage_; }

 private:
  struct Unit {
    char32_t code;
    bool startsChar;
    bool endsChar;
  };
  struct Char {
    size_t begin;
    size_t end;
  };
  void Split(std::string_view text, std::vector<Char>& chars, std::vector<Unit>& units,
             std::vector<size_t>& charOfUnit) const;

  UINT codePage_;
  MatchOptions options_;
  std::vector<Unit> pattern_;
};

}  // namespace uao::rir
