// Modal loops and what ends them when input runs out.
//
// When GetMessageA finds nothing and the input source says that no input will come any
// more (a headless script that ran out, or no driver at all), the queue ends the modal
// state that waits for it, innermost first: a window holding the mouse capture gets
// WM_CANCELMODE (and loses the capture even if it does not let it go), else the innermost
// modal loop scope still running is cancelled once; either way GetMessageA then hands back
// a WM_NULL of no window, so that the loop asking finds out that its state ended before the
// next one out is ended. Only when nothing is left to end does GetMessageA return 0 with
// WM_QUIT. A loop that keeps asking after that is stuck: after
// the idle fetch limit, the watchdog throws WatchdogError out of GetMessageA, so a test
// fails instead of hanging. The count starts again with every message taken.
#pragma once

#include <functional>
#include <stdexcept>

namespace uao::user {

// Marks a modal loop (a dialog's DoModal, a message box) for the time it runs. cancel is
// called at most once, when input runs out, and should make the loop end by itself (a
// dialog posts itself IDCANCEL).
class ModalLoopScope {
 public:
  explicit ModalLoopScope(std::function<void()> cancel);
  ~ModalLoopScope();
  ModalLoopScope(const ModalLoopScope&) = delete;
  ModalLoopScope& operator=(const ModalLoopScope&) = delete;

 private:
  std::function<void()> cancel_;
  bool cancelled_ = false;
  ModalLoopScope* outer_;
  friend bool EndModalStateForNoInput();
};

// Ends the innermost modal state as described above; false when there was none.
bool EndModalStateForNoInput();

class WatchdogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Idle fetches allowed after input ran out and nothing was left to end (default 1000);
// returns the previous limit.
int SetIdleFetchLimit(int fetches);

}  // namespace uao::user
