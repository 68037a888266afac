// The viewer's paint and history on an A4 page at 300 dpi in a 1920 x 1080 view at fit width:
// a full repaint of a scene of mixed annotations, the repaint of one annotation moved (what a
// tracker drag or a nudge costs per event) at 10, 100 and 1000 annotations, and the undo of a
// move in a document of 10,000. The limit beside the repaint is a copy of the view's pixels,
// the least any repaint of an unchanged picture costs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "apps/viewer/page_file.h"
#include "apps/viewer/page_view.h"
#include "apps/viewer/session.h"
#include "bench/annotations/bench_scene.h"
#include "platform/afx/win_app.h"

namespace {

using uao::viewer::PageView;
using uao::viewer::Session;

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

class QuietListener final : public uao::viewer::ViewListener {
 public:
  void MouseAt(std::optional<POINT> /*page*/) override {}
  void ViewChanged() override {}
  bool ViewKey(UINT /*vk*/, bool /*ctrl*/, bool /*shift*/) override { return false; }
  bool ViewChar(UINT /*ch*/) override { return false; }
  void ViewMenu(CPoint /*point*/) override {}
  CUAO* NewStamp(bool /*masked*/) override { return nullptr; }
};

// Where the moved annotation goes: a part of the page that the scene leaves free, so that the
// same pixels are painted whatever the count.
constexpr RECT kFree{700, 400, 1500, 800};

// Every kind but the masked stamp (whose composition with the page dominates any scene it is
// in, bench_annotations measures it) in turn, a quarter of its typical size, spread in a grid
// over the page around kFree; newest first.
void AddScene(Session& session, int count) {
  constexpr int kColumns = 20;
  const int rows = (count + kColumns - 1) / kColumns + 4;
  for (int cell = 0, placed = 0; placed < count; ++cell) {
    const int x = 40 + (cell % kColumns) * (uao::bench::kPageWidth - 400) / kColumns;
    const int y = 40 + (cell / kColumns) * (uao::bench::kPageHeight - 200) / rows;
    if (x + 350 > kFree.left && x < kFree.right && y + 200 > kFree.top && y < kFree.bottom) continue;
    const uao::bench::Kind kind = uao::bench::kKinds[static_cast<size_t>(placed) % (uao::bench::kKinds.size() - 1)];
    session.doc.AddRir(uao::bench::Place(kind, x, y, 0.25).annotation.release());
    ++placed;
  }
}

struct Viewer {
  explicit Viewer(int annotations) {
    uao::viewer::OpenedPage page;
    page.path = "bench.png";
    page.image = uao::bench::MakePage(24);
    page.dpi = 300;
    page.raster = uao::viewer::RasterOf(*page.image);
    session = std::make_unique<Session>(std::move(page), "bench.rir");
    AddScene(*session, annotations);
    frame.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, kViewWidth, kViewHeight, nullptr, nullptr);
    view = std::make_unique<PageView>(*session, listener);
    view->Create(&frame, 1);
    view->MoveWindow(0, 0, kViewWidth, kViewHeight);
    view->Mapping().FitWidth();
    view->MappingChanged();
    view->UpdateWindow();
  }
  ~Viewer() { view->DestroyWindow(); }

  QuietListener listener;
  CWnd frame;
  std::unique_ptr<Session> session;
  std::unique_ptr<PageView> view;
};

void BM_FullRepaintFitWidth(benchmark::State& state) {
  Viewer viewer(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    viewer.view->Invalidate(FALSE);
    viewer.view->UpdateWindow();
  }
}
BENCHMARK(BM_FullRepaintFitWidth)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

// The limit: the view's pixels copied once.
void BM_CopyViewPixels(benchmark::State& state) {
  std::vector<uint32_t> from(size_t{kViewWidth} * kViewHeight, 0x00FFFFFF);
  std::vector<uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_CopyViewPixels)->Unit(benchmark::kMillisecond);

// The page shrunk to fit the width by area averaging, what a change of zoom costs once.
void BM_ShrinkPageFitWidth(benchmark::State& state) {
  std::unique_ptr<Vemo> page = uao::bench::MakePage(24);
  uao::viewer::PageRaster raster = uao::viewer::RasterOf(*page);
  int64_t den = uao::bench::kPageWidth;
  for (auto _ : state) {
    // A fraction a hair away each time, so the shrunk page is made anew.
    raster.SetZoom(kViewWidth, ++den);
  }
}
BENCHMARK(BM_ShrinkPageFitWidth)->Unit(benchmark::kMillisecond);

// A mark in the free part of the view moved by a page pixel and the view brought up to date:
// only its old and new places are painted.
void BM_MoveRepaint(benchmark::State& state) {
  Viewer viewer(static_cast<int>(state.range(0)));
  viewer.session->doc.OnNewMark();
  CUAO* moved = static_cast<CUAO*>(viewer.session->doc.lstRir.GetHead());
  RECT r{900, 500, 1200, 560};
  moved->SetPos(&r);
  int step = 1;
  for (auto _ : state) {
    viewer.view->InvalidateAnnotation(*moved);
    OffsetRect(&r, step, 0);
    step = -step;
    moved->SetPos(&r);
    viewer.view->InvalidateAnnotation(*moved);
    viewer.view->UpdateWindow();
  }
}
BENCHMARK(BM_MoveRepaint)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Undo and redo of one move in the middle of the list.
void BM_UndoRedoMove(benchmark::State& state) {
  uao::viewer::OpenedPage page;
  Session session(std::move(page), "bench.rir");
  AddScene(session, static_cast<int>(state.range(0)));
  CUAO* moved =
      static_cast<CUAO*>(session.doc.lstRir.GetAt(session.doc.lstRir.FindIndex(session.doc.lstRir.GetCount() / 2)));
  const uao::viewer::Bytes before = uao::viewer::StoreAnnotation(*moved);
  RECT r = moved->rcPos;
  OffsetRect(&r, 5, 5);
  moved->SetPos(&r);
  session.Changed(moved, before, "move");
  for (auto _ : state) {
    session.Undo();
    session.Redo();
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_UndoRedoMove)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  CWinApp app("bench_viewer");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
