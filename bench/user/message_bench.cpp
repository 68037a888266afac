// Messages through the queue (post, get, dispatch) and through direct sends, to a plain
// window procedure and to a CWnd with a message map.
#include <benchmark/benchmark.h>

#include "platform/afx/wnd.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"

namespace {

constexpr UINT kBenchMessage = WM_USER + 7;

LRESULT CountingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kBenchMessage) return static_cast<LRESULT>(wParam) + 1;
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// A hidden window, so that no paint joins the queue.
class PlainWindow {
 public:
  PlainWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "UaoBenchCounting";
    RegisterClassA(&wc);
    hWnd_ = CreateWindowExA(0, "UaoBenchCounting", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  ~PlainWindow() { DestroyWindow(hWnd_); }
  PlainWindow(const PlainWindow&) = delete;
  PlainWindow& operator=(const PlainWindow&) = delete;
  HWND Handle() const { return hWnd_; }

 private:
  HWND hWnd_;
};

class CCountingWnd : public CWnd {
 public:
  LRESULT count = 0;

 protected:
  afx_msg LRESULT OnBench(WPARAM wParam, LPARAM /*lParam*/) {
    count += static_cast<LRESULT>(wParam);
    return count;
  }
  afx_msg void OnPaint() { Default(); }
  afx_msg void OnMouseMove(UINT /*nFlags*/, CPoint /*point*/) {}
  DECLARE_MESSAGE_MAP()
};

// Entries before the one that matches, as a view's map has them.
BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_MESSAGE(kBenchMessage, OnBench)
END_MESSAGE_MAP()

// One message in flight: post it, take it, dispatch it.
void BM_PostGetDispatch(benchmark::State& state) {
  const PlainWindow window;
  MSG m{};
  for (auto _ : state) {
    PostMessageA(window.Handle(), kBenchMessage, 1, 0);
    GetMessageA(&m, nullptr, 0, 0);
    benchmark::DoNotOptimize(DispatchMessageA(&m));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostGetDispatch);

// A burst of messages posted, then the loop drains them.
void BM_PostBurstThenDrain(benchmark::State& state) {
  const PlainWindow window;
  const auto burst = static_cast<int>(state.range(0));
  MSG m{};
  for (auto _ : state) {
    for (int i = 0; i < burst; ++i) PostMessageA(window.Handle(), kBenchMessage, 1, 0);
    for (int i = 0; i < burst; ++i) {
      GetMessageA(&m, nullptr, 0, 0);
      TranslateMessage(&m);
      benchmark::DoNotOptimize(DispatchMessageA(&m));
    }
  }
  state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_PostBurstThenDrain)->Arg(1000)->Arg(100000);

void BM_SendMessage(benchmark::State& state) {
  const PlainWindow window;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(window.Handle(), kBenchMessage, 1, 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessage);

// Through AfxWndProc and the message map of a CWnd.
void BM_SendMessageToCWnd(benchmark::State& state) {
  CCountingWnd wnd;
  wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(wnd.SendMessage(kBenchMessage, 1, 0));
  state.SetItemsProcessed(state.iterations());
  wnd.DestroyWindow();
}
BENCHMARK(BM_SendMessageToCWnd);

// A send that the procedure answers by sending again, 32 deep.
LRESULT NestingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kBenchMessage) return wParam == 0 ? 0 : 1 + SendMessageA(hWnd, kBenchMessage, wParam - 1, 0);
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

void BM_SendMessageNested32(benchmark::State& state) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = NestingProc;
  wc.lpszClassName = "UaoBenchNesting";
  RegisterClassA(&wc);
  const HWND hWnd =
      CreateWindowExA(0, "UaoBenchNesting", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(hWnd, kBenchMessage, 32, 0));
  state.SetItemsProcessed(state.iterations() * 33);
  DestroyWindow(hWnd);
}
BENCHMARK(BM_SendMessageNested32);

}  // namespace
