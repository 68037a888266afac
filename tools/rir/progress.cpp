/*
 * Keeps one stderr line up to date: drawing returns the cursor to its start and overwrites it, and
 * destruction erases it.
 */
#include "tools/rir/progress.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace uao::rir {
namespace {

constexpr size_t kBarWidth = 40;

bool StderrIsTerminal() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDERR_FILENO) == 1 && (term == nullptr || std::strcmp(term, "dumb") != 0);
}

}  // namespace

ProgressBar::ProgressBar(size_t total) : total_(total), shown_(total >= kManyItems && StderrIsTerminal()) {}

ProgressBar::~ProgressBar() {
  // Leaves the line empty for whatever follows.
  if (shown_) std::fputs("\r\033[K", stderr);
}

void ProgressBar::Draw(size_t done) {
  if (!shown_) return;
  // The division rounds down, so 50 of 120 files fill 16 of the 40 columns; a total of zero counts
  // as full.
  size_t filled = total_ == 0 ? kBarWidth : done * kBarWidth / total_;
  std::string bar(filled, '=');
  bar.resize(kBarWidth, ' ');
  std::fprintf(stderr, "\r[%s] %zu/%zu files", bar.c_str(), done, total_);
  std::fflush(stderr);
}

}  // namespace uao::rir
