// The string file: an INI-style UTF-8 text of sections and keys from which the library takes
// every text it shows.
//
//   ; a comment
//   [VEViz]
//   IDSOK = OK
//
// A line is a section header "[name]", a "key=text" entry, a comment starting with ';', or
// blank. Spaces and tabs around names, keys and texts are dropped; the text is taken as it
// is otherwise (no escapes), up to the end of its line. Section and key names match without
// regard to ASCII case; of entries repeated in a section, the first counts. Lines that are
// none of these, and entries before the first section, are ignored. A leading UTF-8 byte
// order mark is skipped.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace uao::host {

class StringFile {
 public:
  static StringFile Parse(std::string_view utf8);

  // The UTF-8 text of key in section, or null when there is none.
  const std::string* Find(std::string_view section, std::string_view key) const;

  size_t EntryCount() const { return entries_.size(); }

 private:
  // Section and key joined by a '\n', which neither can hold, folded to lower case.
  std::map<std::string, std::string> entries_;
};

}  // namespace uao::host
