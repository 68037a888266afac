// A host's view window for tests of the trackers' mouse loops: the scripted mouse presses in
// it reach the test's handlers, as a host calls Track from its OnLButtonDown, and it answers
// the library's two messages, 0x1F59 (prepare a device context's mapping) and 0x1F5B (fill
// a tracker's limit rectangle).
//
// Its client area is filled with a pattern in which no pixel equals its inverse, so that an
// inverted pixel left behind by a loop shows in Snapshot.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/display/headless.h"
#include "platform/user/input.h"
#include "tests/platform/user/message_log.h"

namespace uao::test {

inline CRect R(int l, int t, int r, int b) { return {l, t, r, b}; }

// A host's mapping of two pixels a page unit.
inline void DoubleScale(CDC* dc) {
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowExt(1, 1);
  dc->SetViewportExt(2, 2);
}

class TrackingHost {
 public:
  static constexpr UINT kPrepare = 0x1F59;
  static constexpr UINT kLimit = 0x1F5B;

  explicit TrackingHost(RECT placement = {50, 50, 350, 250}, HWND parent = nullptr) {
    DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
    Log().entries.clear();
    hwnd = MakeWindow(style, parent, placement);
    Log().behaviours[hwnd] = [this](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
      CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      if (msg == WM_LBUTTONDOWN && onLeftDown) onLeftDown(at);
      if (msg == WM_RBUTTONDOWN && onRightDown) onRightDown(at);
      if (msg == kPrepare) {
        ++prepared;
        if (prepare) prepare(reinterpret_cast<CDC*>(lParam));
        return 0;
      }
      if (msg == kLimit) {
        ++limitsAsked;
        *reinterpret_cast<RECT*>(lParam) = limit;
        return 0;
      }
      return std::nullopt;
    };
    Drain();
    PaintPattern();
  }
  ~TrackingHost() {
    Log().behaviours.erase(hwnd);
    DestroyWindow(hwnd);
  }
  TrackingHost(const TrackingHost&) = delete;
  TrackingHost& operator=(const TrackingHost&) = delete;

  CWnd* Wnd() const { return CWnd::FromHandle(hwnd); }
  display::HeadlessDriver::Position At(int x, int y) const { return display::HeadlessDriver::Client(hwnd, {x, y}); }

  // Colours that change with the position, never 0x80 in a channel, so no pixel is its own
  // inverse.
  void PaintPattern() {
    HDC dc = GetDC(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x) {
        SetPixel(dc, x, y, RGB(static_cast<BYTE>(x * 3 % 127), static_cast<BYTE>(y * 5 % 127), 200));
      }
    }
    ReleaseDC(hwnd, dc);
    ValidateRect(hwnd, nullptr);
  }

  std::vector<uint8_t> Snapshot() const {
    auto pixels = display::HeadlessDriver::Pixels(hwnd);
    const uint8_t* bits = pixels->Bits();
    return {bits, bits + static_cast<ptrdiff_t>(pixels->StrideBytes()) * pixels->Height()};
  }
  COLORREF PixelAt(int x, int y) const { return display::HeadlessDriver::PixelAt(hwnd, x, y); }
  // The pattern's colour there, inverted.
  static COLORREF Inverted(COLORREF c) { return c ^ 0x00FFFFFF; }

  // Plays the script: takes and dispatches messages until input has run out and every loop
  // it ended has returned.
  static void Run() {
    MSG m{};
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }

  HWND hwnd = nullptr;
  std::function<void(CPoint)> onLeftDown;
  std::function<void(CPoint)> onRightDown;
  std::function<void(CDC*)> prepare;
  RECT limit{0, 0, 0, 0};
  int prepared = 0;
  int limitsAsked = 0;
};

}  // namespace uao::test
