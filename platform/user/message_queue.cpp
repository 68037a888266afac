#include "platform/user/message_queue.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include "platform/user/input_source.h"
#include "platform/user/window_object.h"

using uao::user::detail::FindWindowObject;
using uao::user::detail::Window;

namespace uao::user::detail {
namespace {

struct Queue {
  std::deque<MSG> posted;
  std::deque<MSG> input;
  bool quitPending = false;
  int quitCode = 0;
  // Of the message retrieved last.
  DWORD lastTime = 0;
  POINT lastPos{};
  // Where the input last put the cursor; posted messages carry it.
  POINT cursor{};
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

void DrainInputSource(Queue& queue) {
  InputSource& source = CurrentInputSource();
  MSG msg{};
  while (source.Poll(msg)) {
    // Input for a window that is gone by now has no receiver.
    if (msg.hwnd != nullptr && FindWindowObject(msg.hwnd) == nullptr) continue;
    queue.cursor = msg.pt;
    queue.input.push_back(msg);
  }
}

// The next message that passes the filter, in the order of message_queue.h.
bool Take(const Filter& filter, bool remove, MSG& out) {
  Queue& queue = ThisQueue();
  bool found = TakeFrom(queue.posted, filter, remove, out);
  if (!found) {
    DrainInputSource(queue);
    found = TakeFrom(queue.input, filter, remove, out);
  }
  if (!found && queue.quitPending) {
    out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, Now(), queue.cursor};
    if (remove) queue.quitPending = false;
    found = true;
  }
  if (found) {
    queue.lastTime = out.time;
    queue.lastPos = out.pt;
  }
  return found;
}

bool IsFilterValid(HWND hWnd) {
  return hWnd == nullptr || hWnd == HWND_THREADMESSAGES || FindWindowObject(hWnd) != nullptr;
}

}  // namespace

void PurgeMessages(HWND hWnd) {
  Queue& queue = ThisQueue();
  const auto ofWindow = [hWnd](const MSG& m) { return m.hwnd == hWnd; };
  queue.posted.erase(std::remove_if(queue.posted.begin(), queue.posted.end(), ofWindow), queue.posted.end());
  queue.input.erase(std::remove_if(queue.input.begin(), queue.input.end(), ofWindow), queue.input.end());
}

}  // namespace uao::user::detail

using uao::user::detail::Filter;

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
  queue.posted.push_back(MSG{hWnd, Msg, wParam, lParam, uao::user::detail::Now(), queue.cursor});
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
  while (!uao::user::detail::Take(filter, true, *lpMsg)) {
    if (!uao::user::CurrentInputSource().Wait()) {
      auto& queue = uao::user::detail::ThisQueue();
      *lpMsg = MSG{nullptr, WM_QUIT, 0, 0, uao::user::detail::Now(), queue.cursor};
      return 0;
    }
  }
  return lpMsg->message == WM_QUIT ? 0 : 1;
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
