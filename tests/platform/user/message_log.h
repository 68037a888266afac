// Windows that record the messages they get, for tests of message order. Each window can
// be given a behaviour that answers some messages itself; the rest go to DefWindowProcA.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace uao::test {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Logged&) const = default;
};

using Behaviour = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

struct MessageLog {
  std::vector<Logged> entries;
  std::map<HWND, Behaviour> behaviours;

  // The messages of the given kinds, in the order they came.
  std::vector<Logged> Only(std::initializer_list<UINT> kinds) const {
    std::vector<Logged> out;
    for (const Logged& l : entries) {
      for (UINT k : kinds) {
        if (l.message == k) out.push_back(l);
      }
    }
    return out;
  }
  // Which window got which of the messages of the given kinds, in order.
  std::vector<std::pair<HWND, UINT>> Sequence(std::initializer_list<UINT> kinds) const {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Logged& l : Only(kinds)) out.emplace_back(l.hwnd, l.message);
    return out;
  }
  // The messages of one window.
  std::vector<UINT> Of(HWND hWnd) const {
    std::vector<UINT> out;
    for (const Logged& l : entries) {
      if (l.hwnd == hWnd) out.push_back(l.message);
    }
    return out;
  }
};

inline MessageLog& Log() {
  static MessageLog log;
  return log;
}

inline LRESULT LoggingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log().entries.push_back({hWnd, msg, wParam, lParam});
  const auto it = Log().behaviours.find(hWnd);
  if (it != Log().behaviours.end() && it->second) {
    if (const std::optional<LRESULT> answer = it->second(hWnd, msg, wParam, lParam)) return *answer;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// A class with a white background; one without any background, whose windows show what is
// beneath them; and one that repaints all of itself when its size changes.
constexpr char kWhiteClass[] = "UaoTestWhite";
constexpr char kClearClass[] = "UaoTestClear";
constexpr char kRedrawClass[] = "UaoTestRedraw";

inline void RegisterTestClasses() {
  static const bool done = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = kWhiteClass;
    RegisterClassA(&wc);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kClearClass;
    RegisterClassA(&wc);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpszClassName = kRedrawClass;
    RegisterClassA(&wc);
    return true;
  }();
  (void)done;
}

inline HWND MakeWindow(DWORD style, HWND parent, RECT r, int id = 0, LPCSTR cls = kWhiteClass, DWORD exStyle = 0) {
  RegisterTestClasses();
  return CreateWindowExA(exStyle, cls, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

// Dispatches every message waiting, paints included, without waiting for input.
inline void Drain() {
  MSG m{};
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message != WM_QUIT) DispatchMessageA(&m);
  }
}

inline LPARAM PackPoint(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

}  // namespace uao::test
