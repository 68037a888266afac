// The trackers' mouse loops fed by the headless driver: a freehand stroke captured and a
// rectangle dragged over an A4 page shown in a 1920 x 1080 window, against the limit of one
// message taken from the same driver and one inverted line segment drawn per mouse event.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "annotations/stroke.h"
#include "annotations/stroke_tracker.h"
#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/display/headless.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "trackers/rect_tracker.h"

namespace {

using uao::display::HeadlessDriver;

// An A4 page at 300 dots per inch (2480 x 3508), shown at the window's height less a margin
// and centred: about 0.3 pixels a dot.
constexpr int kPageWidth = 2480;
constexpr int kPageHeight = 3508;
constexpr int kShownHeight = 1069;
constexpr int kShownWidth = kPageWidth * kShownHeight / kPageHeight;
constexpr int kPageLeft = (1920 - kShownWidth) / 2;
constexpr int kPageTop = 5;

void MapPage(CDC* dc) {
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowExt(kPageWidth, kPageHeight);
  dc->SetViewportExt(kShownWidth, kShownHeight);
  dc->SetViewportOrg(kPageLeft, kPageTop);
}

LRESULT ViewProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == 0x1F59) {
    MapPage(reinterpret_cast<CDC*>(lParam));
    return 0;
  }
  if (msg == 0x1F5B) return 0;
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

class View {
 public:
  View() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ViewProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "UaoBenchTrackingView";
    RegisterClassA(&wc);
    hWnd_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr, nullptr, nullptr,
                            nullptr);
    MSG m{};
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  ~View() { DestroyWindow(hWnd_); }
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  HWND Handle() const { return hWnd_; }
  CWnd* Wnd() const { return CWnd::FromHandle(hWnd_); }

 private:
  HWND hWnd_;
};

// A smooth path over the page, a few pixels between events, as a hand draws.
POINT PathPoint(int i) {
  return {960 + static_cast<int>(300 * std::sin(i * 0.011)), 540 + static_cast<int>(450 * std::sin(i * 0.0073))};
}

// The script of one gesture: `events` mouse moves along the path, then the release.
void Script(HeadlessDriver& driver, HWND hWnd, int events) {
  for (int i = 1; i <= events; ++i) driver.MoveTo(HeadlessDriver::Client(hWnd, PathPoint(i)));
  driver.Release();
}

// The limit: per event, one mouse move taken from the same driver through GetMessage and one
// line segment to it drawn inverted on the window.
void BM_MessageAndInvertedSegment(benchmark::State& state) {
  const View view;
  const int events = static_cast<int>(state.range(0));
  HeadlessDriver driver;
  CDC* dc = view.Wnd()->GetDC();
  dc->SetROP2(R2_NOT);
  for (auto _ : state) {
    state.PauseTiming();
    Script(driver, view.Handle(), events);
    dc->MoveTo(PathPoint(0));
    state.ResumeTiming();
    MSG m{};
    for (int i = 0; i <= events; ++i) {
      GetMessageA(&m, nullptr, 0, 0);
      if (m.message == WM_MOUSEMOVE)
        dc->LineTo(static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam)));
    }
  }
  view.Wnd()->ReleaseDC(dc);
  state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_MessageAndInvertedSegment)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Inverts the one-pixel frame around rect, each pixel once, with the fewest calls.
void InvertFrame(CDC* dc, const CRect& rect) {
  const int w = rect.Width();
  const int h = rect.Height();
  dc->PatBlt(rect.left, rect.top, w, 1, DSTINVERT);
  dc->PatBlt(rect.left, rect.bottom - 1, w, 1, DSTINVERT);
  dc->PatBlt(rect.left, rect.top + 1, 1, h - 2, DSTINVERT);
  dc->PatBlt(rect.right - 1, rect.top + 1, 1, h - 2, DSTINVERT);
}

// The limit of a rectangle drag: per event, one mouse move taken from the same driver and the
// frame of a 200 x 150 rectangle inverted away at its old place and inverted at the new one.
void BM_MessageAndTwoInvertedFrames(benchmark::State& state) {
  const View view;
  const int events = static_cast<int>(state.range(0));
  HeadlessDriver driver;
  CDC* dc = view.Wnd()->GetDC();
  const POINT start = PathPoint(0);
  for (auto _ : state) {
    state.PauseTiming();
    Script(driver, view.Handle(), events);
    CRect shown(start.x - 101, start.y - 76, start.x + 101, start.y + 76);
    InvertFrame(dc, shown);
    state.ResumeTiming();
    MSG m{};
    for (int i = 0; i <= events; ++i) {
      GetMessageA(&m, nullptr, 0, 0);
      if (m.message != WM_MOUSEMOVE) continue;
      const int x = static_cast<short>(LOWORD(m.lParam));
      const int y = static_cast<short>(HIWORD(m.lParam));
      InvertFrame(dc, shown);
      shown.SetRect(x - 101, y - 76, x + 101, y + 76);
      InvertFrame(dc, shown);
    }
    state.PauseTiming();
    InvertFrame(dc, shown);
    state.ResumeTiming();
  }
  view.Wnd()->ReleaseDC(dc);
  state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_MessageAndTwoInvertedFrames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A stroke captured from the press at the path's start through `events` moves.
void BM_StrokeCapture(benchmark::State& state) {
  const View view;
  const int events = static_cast<int>(state.range(0));
  HeadlessDriver driver;
  CUAOStroke stroke;
  stroke.iPenWidth = 3;
  CRect page(kPageLeft, kPageTop, kPageLeft + kShownWidth, kPageTop + kShownHeight);
  for (auto _ : state) {
    state.PauseTiming();
    stroke.arrPoint.RemoveAll();
    Script(driver, view.Handle(), events);
    CUAORectTracker* made = stroke.MakeTracker(view.Wnd());
    CClientDC dc(view.Wnd());
    MapPage(&dc);
    state.ResumeTiming();
    benchmark::DoNotOptimize(made->RIRTrackRubberBand(&dc, PathPoint(0), 1, &page));
    state.PauseTiming();
    delete made;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_StrokeCapture)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A 200 x 150 tracker dragged by its middle along the path, its inverted frame erased and
// drawn again at every move.
void BM_RectangleDrag(benchmark::State& state) {
  const View view;
  const int events = static_cast<int>(state.range(0));
  HeadlessDriver driver;
  CUAORectTracker tracker;
  tracker.m_nStyle = CRectTracker::dottedLine | CRectTracker::resizeInside;
  const POINT start = PathPoint(0);
  for (auto _ : state) {
    state.PauseTiming();
    tracker.m_rect.SetRect(start.x - 100, start.y - 75, start.x + 100, start.y + 75);
    Script(driver, view.Handle(), events);
    state.ResumeTiming();
    benchmark::DoNotOptimize(tracker.Track(view.Wnd(), CPoint(start), 0, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_RectangleDrag)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
