// DrawText of a 200-character line at 12 points on a 300 dpi page, beside cairo drawing the
// same text with the same font file and antialiasing off.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text.h"

namespace {

// Leaves 32 pixels on average for each of the 200 characters.
constexpr int kWidth = 6400;
constexpr int kHeight = 80;
constexpr int kPixelsPerEm = 50;  // 12 points at 300 dpi.

// The phrase has 55 characters, so four copies make 220 and the resize cuts them to 200.
std::string Text200() {
  const std::string words = "The quick brown fox jumps over the lazy dog 0123456789 ";
  std::string text;
  while (text.size() < 200) text += words;
  text.resize(200);
  return text;
}

// The old font goes back into the DC before ours is deleted, since a GDI object must not be
// deleted while selected. The surface outlives the DC because members are destroyed after the
// destructor's body.
struct Page {
  Page() {
    surface = uao::gdi::Surface::Create(kWidth, -kHeight, 24);
    hdc = uao::gdi::CreateSurfaceDC(surface.get());
    LOGFONTA lf{};
    // A negative height asks for an em of 50 pixels; a positive one would set the cell height,
    // leading included.
    lf.lfHeight = -kPixelsPerEm;
    lf.lfWeight = FW_NORMAL;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    std::strcpy(lf.lfFaceName, "Arial");
    font = CreateFontIndirectA(&lf);
    old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
  }
  ~Page() {
    SelectObject(hdc, old);
    DeleteObject(font);
    DeleteDC(hdc);
  }
  std::unique_ptr<uao::gdi::Surface> surface;
  HDC hdc;
  HFONT font;
  HGDIOBJ old;
};

void BM_DrawText200(benchmark::State& state) {
  Page page;
  const std::string text = Text200();
  for (auto _ : state) {
    RECT rect{0, 0, kWidth, kHeight};
    benchmark::DoNotOptimize(
        DrawTextA(page.hdc, text.c_str(), static_cast<int>(text.size()), &rect, DT_NOPREFIX | DT_SINGLELINE));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DrawText200);

void BM_DrawTextCalcRect200(benchmark::State& state) {
  Page page;
  const std::string text = Text200();
  for (auto _ : state) {
    // DT_CALCRECT draws nothing and writes the measured size into the rectangle, so each pass
    // starts from a fresh empty one.
    RECT rect{0, 0, 0, 0};
    benchmark::DoNotOptimize(
        DrawTextA(page.hdc, text.c_str(), static_cast<int>(text.size()), &rect, DT_NOPREFIX | DT_CALCRECT));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DrawTextCalcRect200);

void BM_CairoShowText200(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, options);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kPixelsPerEm);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const std::string text = Text200();
  for (auto _ : state) {
    // Showing text moves the current point to its end, so without this each pass would start
    // further right. The y is the baseline, not the top as in DrawText: 50 leaves 30 of the 80
    // rows for descenders.
    cairo_move_to(cr, 0, kPixelsPerEm);
    cairo_show_text(cr, text.c_str());
    // Completes any pending drawing within the pass that asked for it.
    cairo_surface_flush(surface);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  cairo_font_options_destroy(options);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoShowText200);

}  // namespace
