#include "platform/user/modal.h"

#include <utility>

#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/queue_internal.h"

namespace uao::user {
namespace {

thread_local ModalLoopScope* t_innermost = nullptr;
thread_local int t_idleFetchLimit = 1000;

}  // namespace

ModalLoopScope::ModalLoopScope(std::function<void()> cancel) : cancel_(std::move(cancel)), outer_(t_innermost) {
  t_innermost = this;
}

ModalLoopScope::~ModalLoopScope() {
  // Scopes end in the reverse order of their start, except when an exception unwinds
  // several at once; unlinking from anywhere keeps the chain whole either way.
  for (ModalLoopScope** link = &t_innermost; *link != nullptr; link = &(*link)->outer_) {
    if (*link == this) {
      *link = outer_;
      break;
    }
  }
}

bool EndModalStateForNoInput() {
  if (const HWND capture = GetCapture()) {
    SendMessageA(capture, WM_CANCELMODE, 0, 0);
    if (GetCapture() == capture) ReleaseCapture();
    return true;
  }
  // A loop that did not end when cancelled is stuck; its outer loops are not to blame.
  ModalLoopScope* innermost = t_innermost;
  if (innermost == nullptr || innermost->cancelled_) return false;
  innermost->cancelled_ = true;
  if (innermost->cancel_) innermost->cancel_();
  return true;
}

int SetIdleFetchLimit(int fetches) { return std::exchange(t_idleFetchLimit, fetches); }

namespace detail {

int IdleFetchLimit() { return t_idleFetchLimit; }

}  // namespace detail

}  // namespace uao::user
