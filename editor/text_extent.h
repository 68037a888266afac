// The size of a text as DrawText measures it with DT_CALCRECT and no word wrap: the widest of
// its lines (which end at CR LF) by their number of line heights, 0 x 0 for the empty text.
// The widths are kept line by line, so that after a change only the lines it touched are
// measured again, and the cost of a key does not grow with the text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace uao::editor {

class TextExtent {
 public:
  // The width of one line without its break.
  using Measure = std::function<int(std::string_view line)>;

  // The size of text; lines that differ from the text of the last call are measured with
  // width.
  SIZE Of(std::string_view text, int lineHeight, const Measure& width);
  // Forgets every width, for a new font.
  void Clear();
  // The width of line `line` of the text of the last call; 0 past its last line.
  int LineWidth(size_t line) const { return line < widths_.size() ? widths_[line] : 0; }

 private:
  void Split(std::string_view text, size_t from, const Measure& width);

  bool valid_ = false;
  std::string text_;
  std::vector<size_t> starts_;
  std::vector<int> widths_;
};

}  // namespace uao::editor
