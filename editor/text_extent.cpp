/*
 * Compares each text with the last one to reuse the line starts and widths already known. Of finds
 * the bytes both texts share at either end, has Split measure the lines between, and puts the old
 * entries back behind them with shifted starts. After Clear the next Of measures the whole text.
 */
#include "editor/text_extent.h"

#include <algorithm>

namespace uao::editor {

void TextExtent::Clear() { valid_ = false; }

// The piece after the last break is recorded even when empty, so there is at least one entry.
void TextExtent::Split(std::string_view text, size_t from, const Measure& width) {
  for (size_t start = from;;) {
    const size_t end = text.find("\r\n", start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    starts_.push_back(start);
    widths_.push_back(width(line));
    if (end == std::string_view::npos) return;
    start = end + 2;
  }
}

SIZE TextExtent::Of(std::string_view text, int lineHeight, const Measure& width) {
  if (!valid_) {
    starts_.clear();
    widths_.clear();
    Split(text, 0, width);
    valid_ = true;
  } else if (text != text_) {
    const std::string_view old = text_;
    const size_t common = std::min(old.size(), text.size());
    const size_t prefix = static_cast<size_t>(
        std::mismatch(old.begin(), old.begin() + static_cast<ptrdiff_t>(common), text.begin()).first - old.begin());
    // Stopping at the prefix keeps the two ends from overlapping: from "aa" to "aaa" the prefix is
    // 2 and the suffix 0.
    size_t suffix = 0;
    while (suffix < common - prefix && old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix]) ++suffix;
    // The line that holds the first changed byte, and the first line after the change that
    // starts where an old line started (so that it and all after it are as they were).
    const auto first =
        static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), prefix) - starts_.begin()) - 1;
    const size_t lineStart = starts_[first];
    const size_t changeEnd = text.size() - suffix;
    // Starting one byte early finds a break whose CR ends the change and whose LF begins the
    // suffix.
    size_t resume = text.find("\r\n", std::max(lineStart, changeEnd == 0 ? 0 : changeEnd - 1));
    size_t oldLine = starts_.size();
    if (resume != std::string_view::npos) {
      resume += 2;
      const size_t oldResume = resume + old.size() - text.size();
      const auto at = std::lower_bound(starts_.begin(), starts_.end(), oldResume);
      if (at != starts_.end() && *at == oldResume) oldLine = static_cast<size_t>(at - starts_.begin());
    }
    const bool resumes = oldLine < starts_.size();
    std::vector<size_t> keptStarts(starts_.begin() + static_cast<ptrdiff_t>(oldLine), starts_.end());
    std::vector<int> keptWidths(widths_.begin() + static_cast<ptrdiff_t>(oldLine), widths_.end());
    starts_.resize(first);
    widths_.resize(first);
    // Without a line to resume at, every line from the changed one on is measured.
    Split(resumes ? text.substr(0, resume - 2) : text, lineStart, width);
    // When x is typed after c in "ab\r\ncd\r\nef", prefix and suffix are both 5, only "cxd" is
    // measured, and the start of "ef" moves from 8 to 9.
    for (size_t i = 0; i < keptStarts.size(); ++i) {
      starts_.push_back(keptStarts[i] + text.size() - old.size());
      widths_.push_back(keptWidths[i]);
    }
  }
  // Must follow the comparison, as old is a view into text_.
  text_.assign(text);
  if (text.empty()) return SIZE{0, 0};
  return SIZE{*std::max_element(widths_.begin(), widths_.end()), static_cast<LONG>(starts_.size()) * lineHeight};
}

}  // namespace uao::editor
