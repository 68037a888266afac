// A one-line progress bar on stderr, drawn only when stderr is a terminal, so that piped and
// logged output never carries it.
#pragma once

#include <cstddef>

namespace uao::rir {

class ProgressBar {
 public:
  // Shown when stderr is a terminal (and TERM is not "dumb") and there are at least
  // kManyItems items.
  static constexpr size_t kManyItems = 100;
  explicit ProgressBar(size_t total);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  bool Shown() const { return shown_; }
  void Draw(size_t done);

 private:
  size_t total_;
  bool shown_;
};

}  // namespace uao::rir
