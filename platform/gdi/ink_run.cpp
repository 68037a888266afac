/*
 * Scans each row for stretches of coverage of 128 or more; a row of 0, 200, 255, 90 gives one run
 * with x0 1 and x1 3.
 */
#include "platform/gdi/ink_run.h"

#include <cstddef>

namespace uao::gdi {

std::vector<InkRun> InkRunsOf(const uint8_t* coverage, int w, int h) {
  std::vector<InkRun> runs;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = coverage + static_cast<ptrdiff_t>(y) * w;
    for (int x = 0; x < w;) {
      if (row[x] < 128) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < w && row[x] >= 128) ++x;
      runs.push_back(InkRun{y, start, x});
    }
  }
  return runs;
}

}  // namespace uao::gdi
