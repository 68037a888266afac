// A full repaint of a 1920 x 1080 window holding 50 child controls: invalidation, WM_PAINT
// with erasing for the window and every child, and the composition a display shows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Ten columns by five rows give the 50 children of the benchmark names, and 1920 / 10 = 192 and
// 1080 / 5 = 216 divide without remainder.
constexpr int kColumns = 10;
constexpr int kRows = 5;

// A control-like child: a face-coloured background, a frame and a short label.
LRESULT ChildProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_ERASEBKGND also falls through to DefWindowProcA, which fills the background with the class
  // brush; the code below draws only the frame and label over it.
  if (msg != WM_PAINT) return DefWindowProcA(hWnd, msg, wParam, lParam);
  PAINTSTRUCT ps{};
  const HDC dc = BeginPaint(hWnd, &ps);
  RECT client{};
  GetClientRect(hWnd, &client);
  FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  char label[16];
  // Ids run from 1 to 50, so the longest label, "Item 50", takes 7 characters and length is
  // exactly what TextOutA may read.
  const int length = std::snprintf(label, sizeof label, "Item %d", GetDlgCtrlID(hWnd));
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 8, 8, label, length);
  EndPaint(hWnd, &ps);
  return 0;
}

class Screenful {
 public:
  Screenful() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    // A system colour passed as a class brush is its index plus one, which keeps index 0 distinct
    // from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "UaoBenchTop";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "UaoBenchControl";
    RegisterClassA(&wc);
    top_ = CreateWindowExA(0, "UaoBenchTop", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                           nullptr, nullptr);
    const int cellWidth = kWidth / kColumns;
    const int cellHeight = kHeight / kRows;
    for (int i = 0; i < kColumns * kRows; ++i) {
      // Each child is inset 6 pixels left and right and 8 above and below, so none overlap. Child
      // 13 is in column 3, row 1: x = 3 * 192 + 6 = 582, y = 216 + 8 = 224, size 180 x 200.
      const int x = (i % kColumns) * cellWidth + 6;
      const int y = (i / kColumns) * cellHeight + 8;
      // For a WS_CHILD window the menu argument is the control id, which ChildProc reads back for
      // its label.
      CreateWindowExA(0, "UaoBenchControl", "", WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, cellWidth - 12,
                      cellHeight - 16, top_, reinterpret_cast<HMENU>(static_cast<intptr_t>(i + 1)), nullptr, nullptr);
    }
    // The first paint happens here, outside the timed loops; BM_Compose50Children relies on it, as
    // it paints nothing itself.
    UpdateWindow(top_);
  }
  ~Screenful() { DestroyWindow(top_); }
  Screenful(const Screenful&) = delete;
  Screenful& operator=(const Screenful&) = delete;
  HWND Top() const { return top_; }

 private:
  HWND top_;
};

void BM_FullRepaint50Children(benchmark::State& state) {
  const Screenful screen;
  for (auto _ : state) {
    InvalidateRect(screen.Top(), nullptr, TRUE);
    UpdateWindow(screen.Top());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullRepaint50Children)->Unit(benchmark::kMillisecond);

// The same repaint, then the frame a display driver would show.
void BM_FullRepaintAndCompose50Children(benchmark::State& state) {
  const Screenful screen;
  for (auto _ : state) {
    InvalidateRect(screen.Top(), nullptr, TRUE);
    UpdateWindow(screen.Top());
    benchmark::DoNotOptimize(uao::user::CaptureWindow(screen.Top()));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullRepaintAndCompose50Children)->Unit(benchmark::kMillisecond);

void BM_Compose50Children(benchmark::State& state) {
  const Screenful screen;
  for (auto _ : state) benchmark::DoNotOptimize(uao::user::CaptureWindow(screen.Top()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Compose50Children)->Unit(benchmark::kMillisecond);

// The paints come through the message loop, as they do when nothing calls UpdateWindow.
void BM_FullRepaintThroughTheQueue50Children(benchmark::State& state) {
  const Screenful screen;
  MSG m{};
  for (auto _ : state) {
    // The drain below ends only because each window procedure validates its window, ChildProc
    // through BeginPaint; PM_REMOVE does not take a WM_PAINT away while an update region remains.
    InvalidateRect(screen.Top(), nullptr, TRUE);
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullRepaintThroughTheQueue50Children)->Unit(benchmark::kMillisecond);

}  // namespace
