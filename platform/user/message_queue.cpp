#include "platform/user/message_queue.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>

#include "platform/user/input_internal.h"
#include "platform/user/input_source.h"
#include "platform/user/modal.h"
#include "platform/user/paint_internal.h"
#include "platform/user/queue_internal.h"
#include "platform/user/window_object.h"

using uao::user::detail::FindWindowObject;
using uao::user::detail::Window;

namespace uao::user::detail {
namespace {

struct Queue {
  std::deque<MSG> posted;
  // Input read from the source but not taken yet (it did not pass a filter).
  std::deque<MSG> input;
  bool quitPending = false;
  int quitCode = 0;
  // Of the message retrieved last.
  DWORD lastTime = 0;
  POINT lastPos{};
  // Fetches that found nothing since the last message taken, once input ran out.
  int idleFetches = 0;
};

// Never destroyed: objects with static storage may still post or destroy windows after the
// thread's own objects are gone.
Queue& ThisQueue() {
  thread_local auto* queue = new Queue;
  return *queue;
}

DWORD Now() {
  static const auto start = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

struct Filter {
  HWND hWnd;
  UINT min;
  UINT max;

  bool Matches(const MSG& msg) const {
    if (msg.message == WM_QUIT) return true;
    if (hWnd == HWND_THREADMESSAGES) {
      if (msg.hwnd != nullptr) return false;
    } else if (hWnd != nullptr && msg.hwnd != hWnd) {
      return false;
    }
    return (min == 0 && max == 0) || (msg.message >= min && msg.message <= max);
  }
};

bool TakeFrom(std::deque<MSG>& messages, const Filter& filter, bool remove, MSG& out) {
  const auto it = std::find_if(messages.begin(), messages.end(), [&](const MSG& m) { return filter.Matches(m); });
  if (it == messages.end()) return false;
  out = *it;
  if (remove) messages.erase(it);
  return true;
}

// Input waiting in the queue, else read from the source one message at a time, so that a
// driver's scripted steps run only once the input before them has been taken.
bool TakeInput(Queue& queue, const Filter& filter, bool remove, MSG& out) {
  if (TakeFrom(queue.input, filter, remove, out)) return true;
  InputSource& source = CurrentInputSource();
  MSG msg{};
  while (source.Poll(msg)) {
    if (!RouteInput(msg)) continue;
    if (!filter.Matches(msg)) {
      queue.input.push_back(msg);
      continue;
    }
    out = msg;
    if (!remove) queue.input.push_back(msg);
    return true;
  }
  return false;
}

bool TakePaint(const Filter& filter, MSG& out) {
  if (filter.hWnd == HWND_THREADMESSAGES) return false;
  const HWND hWnd = FindWindowToPaint(filter.hWnd);
  if (hWnd == nullptr) return false;
  const MSG paint{hWnd, WM_PAINT, 0, 0, Now(), Input().cursorPos};
  if (!filter.Matches(paint)) return false;
  out = paint;
  return true;
}

// The next message that passes the filter, in the order of message_queue.h.
bool Take(const Filter& filter, bool remove, MSG& out) {
  Queue& queue = ThisQueue();
  for (;;) {
    bool found = TakeFrom(queue.posted, filter, remove, out);
    bool input = false;
    if (!found) found = input = TakeInput(queue, filter, remove, out);
    if (!found && queue.quitPending) {
      out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, Now(), Input().cursorPos};
      if (remove) queue.quitPending = false;
      found = true;
    }
    if (!found) found = TakePaint(filter, out);
    if (!found) return false;
    // A window may ask for a mouse press to be eaten while it is being taken.
    if (input && remove && !DeliverInput(out)) continue;
    queue.lastTime = out.time;
    queue.lastPos = out.pt;
    queue.idleFetches = 0;
    return true;
  }
}

bool IsFilterValid(HWND hWnd) {
  return hWnd == nullptr || hWnd == HWND_THREADMESSAGES || FindWindowObject(hWnd) != nullptr;
}

}  // namespace

void ResetIdleFetches() { ThisQueue().idleFetches = 0; }

void PurgeMessages(HWND hWnd) {
  Queue& queue = ThisQueue();
  const auto ofWindow = [hWnd](const MSG& m) { return m.hwnd == hWnd; };
  queue.posted.erase(std::remove_if(queue.posted.begin(), queue.posted.end(), ofWindow), queue.posted.end());
  queue.input.erase(std::remove_if(queue.input.begin(), queue.input.end(), ofWindow), queue.input.end());
}

}  // namespace uao::user::detail

using uao::user::detail::Filter;

namespace uao::user {

DWORD QueueClock() { return detail::Now(); }

}  // namespace uao::user

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return 0;
  return w->proc(hWnd, Msg, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc != nullptr ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd != nullptr && FindWindowObject(hWnd) == nullptr) return FALSE;
  auto& queue = uao::user::detail::ThisQueue();
  queue.posted.push_back(
      MSG{hWnd, Msg, wParam, lParam, uao::user::detail::Now(), uao::user::detail::Input().cursorPos});
  return TRUE;
}

void PostQuitMessage(int nExitCode) {
  auto& queue = uao::user::detail::ThisQueue();
  queue.quitPending = true;
  queue.quitCode = nExitCode;
}

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == nullptr || !uao::user::detail::IsFilterValid(hWnd)) return -1;
  const Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
  auto& queue = uao::user::detail::ThisQueue();
  for (;;) {
    if (uao::user::detail::Take(filter, true, *lpMsg)) return lpMsg->message == WM_QUIT ? 0 : 1;
    if (uao::user::CurrentInputSource().Wait()) continue;
    if (uao::user::EndModalStateForNoInput()) {
      // Handed back at once, so that the loop asking sees the state it was in has ended
      // before the next one out is ended too.
      PostMessageA(nullptr, WM_NULL, 0, 0);
      continue;
    }
    if (++queue.idleFetches > uao::user::detail::IdleFetchLimit()) {
      const int fetches = std::exchange(queue.idleFetches, 0);
      throw uao::user::WatchdogError("message loop still waiting for input after it ran out (" +
                                     std::to_string(fetches) + " idle fetches)");
    }
    *lpMsg = MSG{nullptr, WM_QUIT, 0, 0, uao::user::detail::Now(), uao::user::detail::Input().cursorPos};
    return 0;
  }
}

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (lpMsg == nullptr || !uao::user::detail::IsFilterValid(hWnd)) return FALSE;
  const Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
  return uao::user::detail::Take(filter, (wRemoveMsg & PM_REMOVE) != 0, *lpMsg) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* lpMsg) {
  if (lpMsg == nullptr || lpMsg->hwnd == nullptr) return 0;
  return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LONG GetMessageTime() { return static_cast<LONG>(uao::user::detail::ThisQueue().lastTime); }

DWORD GetMessagePos() {
  const POINT pos = uao::user::detail::ThisQueue().lastPos;
  return MAKELONG(static_cast<WORD>(pos.x), static_cast<WORD>(pos.y));
}
