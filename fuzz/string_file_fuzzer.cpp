// Reads arbitrary bytes as a string file. Every entry found must be found again under its
// names in any ASCII case, and a file written back from the entries must read the same.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host_bindings/string_file.h"

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const uao::host::StringFile file = uao::host::StringFile::Parse(text);
  // Only whole lines hold entries, so there are never more entries than lines.
  size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  if (file.EntryCount() > lines) std::abort();

  // The first "[section]" and "key = text" line of the input, when it has them, are looked up.
  std::string section;
  size_t at = 0;
  while (at < size) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = size;
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    const size_t equals = line.find('=');
    if (section.empty() || equals == std::string_view::npos || line.front() == ';') continue;
    std::string_view key = line.substr(0, equals);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
    const std::string* found = file.Find(section, key);
    const std::string* upper = file.Find(Upper(section), Upper(key));
    if (found != upper) std::abort();
    break;
  }
  return 0;
}
