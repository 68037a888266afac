/*
 * Parses INI-style text into a map and looks texts up in it. Parse walks the input line by line,
 * carrying the current section along, and stores copies of the texts. Both Parse and Find build
 * their keys with EntryKey, so folding and joining must stay the same for both.
 */
#include "host_bindings/string_file.h"

#include <cctype>

namespace uao::host {
namespace {

std::string_view Trim(std::string_view s) {
  // Dropping '\r' lets lines ending in CR LF parse like those ending in LF.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string EntryKey(std::string_view section, std::string_view key) {
  std::string joined;
  joined.reserve(section.size() + 1 + key.size());
  // tolower needs a non-negative value, hence the cast for UTF-8 bytes.
  for (char c : section) joined += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  joined += '\n';
  for (char c : key) joined += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return joined;
}

}  // namespace

StringFile StringFile::Parse(std::string_view utf8) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) utf8.remove_prefix(kByteOrderMark.size());

  StringFile file;
  std::string_view section;
  bool inSection = false;
  while (!utf8.empty()) {
    const size_t end = utf8.find('\n');
    std::string_view line = Trim(utf8.substr(0, end));
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);

    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      // An unclosed header is skipped and the previous section stays in force.
      if (close == std::string_view::npos) continue;
      section = Trim(line.substr(1, close - 1));
      inSection = true;
      continue;
    }
    // The first '=' divides the line, so a text may hold more.
    const size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) continue;
    // emplace leaves an existing key alone, so the first entry wins.
    file.entries_.emplace(EntryKey(section, key), std::string(Trim(line.substr(equals + 1))));
  }
  return file;
}

const std::string* StringFile::Find(std::string_view section, std::string_view key) const {
  auto it = entries_.find(EntryKey(section, key));
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace uao::host
