// Draw and DrawToMask of every kind at its typical size on an A4 page at 300 dpi, beside cairo
// drawing the same shapes (and pixman composing the masked stamp).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "annotations/bmp_stamp.h"
#include "annotations/masked_stamp.h"
#include "bench/annotations/bench_scene.h"
#include "bench/annotations/cairo_peer.h"
#include "platform/afx/gdi_object.h"

namespace uao::bench {
namespace {

constexpr int kX = 600;
constexpr int kY = 900;

// Room a line's mask keeps for half its pen and its heads, as a host burning it asks for.
int MarginOf(const Shape& shape) {
  return shape.kind == Kind::kLine ? shape.penWidth + (shape.penWidth + 1) / 2 + 1 : 0;
}

HGLOBAL LentBlock(CUAO& annotation) {
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOBmpStamp))) return static_cast<CUAOBmpStamp&>(annotation).hDib;
  if (annotation.IsKindOf(RUNTIME_CLASS(CUAOBmpStampWithMask))) {
    return static_cast<CUAOBmpStampWithMask&>(annotation).hMask == nullptr
               ? static_cast<CUAOBmpStampWithMask&>(annotation).hImage
               : nullptr;
  }
  return nullptr;
}

void Draw(benchmark::State& state, Kind kind) {
  auto page = MakePage(24);
  DrawTarget target(*page);
  Placed placed = Place(kind, kX, kY);
  // A viewer fills line heads with the line's colour.
  CBrush brush(placed.shape.colour);
  target.dc.SelectObject(&brush);
  for (auto _ : state) placed.annotation->Draw(&target.dc, page.get());
}

void CairoDraw(benchmark::State& state, Kind kind) {
  cairo_surface_t* surface = CairoPage(24);
  cairo_t* cr = AliasedContext(surface);
  Placed placed = Place(kind, kX, kY);
  const CairoShape shape(placed.shape);
  for (auto _ : state) {
    shape.Draw(cr);
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void DrawToMask(benchmark::State& state, Kind kind) {
  auto page = MakePage(24);
  Placed placed = Place(kind, kX, kY);
  const int margin = MarginOf(placed.shape);
  const HGLOBAL lent = LentBlock(*placed.annotation);
  for (auto _ : state) {
    Vemo* mask = placed.annotation->DrawToMask(margin, page.get());
    if (mask != nullptr && lent != nullptr) mask->Detach();
    delete mask;
  }
}

void CairoMask(benchmark::State& state, Kind kind) {
  cairo_surface_t* surface = CairoPage(24);
  pixman_image_t* page = PixmanOver(surface);
  Placed placed = Place(kind, kX, kY);
  const CairoShape shape(placed.shape);
  for (auto _ : state) shape.Mask(page);
  pixman_image_unref(page);
  cairo_surface_destroy(surface);
}

// The floor of a mask in our format: a new image of the mask's size and format set to white
// in one pass, which every mask of a box pays before any ink (cairo's blank A8 surface is
// zeroed by calloc, which is free only on fresh pages).
void BlankMask(benchmark::State& state, Kind kind) {
  auto page = MakePage(24);
  Placed placed = Place(kind, kX, kY);
  std::unique_ptr<Vemo> drawn(placed.annotation->DrawToMask(MarginOf(placed.shape), page.get()));
  if (!drawn) {
    state.SkipWithError("no mask");
    return;
  }
  const LONG width = drawn->GetImageWidth(), height = drawn->GetImageHeight();
  for (auto _ : state) {
    Vemo blank;
    if (!uao::image::CreateClearedImage(blank, *drawn->GetBI(), width, height, 0x00FFFFFF)) {
      state.SkipWithError("no blank mask");
    }
    benchmark::DoNotOptimize(blank.GetBI());
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (Kind kind : kKinds) {
    const std::string name = KindName(kind);
    benchmark::RegisterBenchmark(("BM_Draw/" + name).c_str(), Draw, kind);
    benchmark::RegisterBenchmark(("BM_CairoDraw/" + name).c_str(), CairoDraw, kind);
    benchmark::RegisterBenchmark(("BM_DrawToMask/" + name).c_str(), DrawToMask, kind);
    benchmark::RegisterBenchmark(("BM_CairoMask/" + name).c_str(), CairoMask, kind);
  }
  for (Kind kind : {Kind::kMark, Kind::kSticker, Kind::kLine, Kind::kStroke}) {
    benchmark::RegisterBenchmark(("BM_BlankMask/" + std::string(KindName(kind))).c_str(), BlankMask, kind);
  }
  return true;
}();

}  // namespace
}  // namespace uao::bench
