// A 1,000-point freehand polyline (pen widths 1 and 3) and a filled 1,000-vertex polygon on a
// 32-bit A4 page, beside cairo drawing the same paths on the same pixels with antialiasing off.
#include <cmath>
#include <vector>

#include "bench/gdi/page.h"

namespace uao::gdi::bench {
namespace {

constexpr int kPoints = 1000;

// A spiral out from the page's centre, segments of 10 to 40 pixels as a hand draws them.
std::vector<POINT> Spiral() {
  std::vector<POINT> points(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    double t = i * 0.035, r = 100 + i * 1.1;
    points[i] = POINT{kPageWidth / 2 + static_cast<LONG>(std::lround(r * std::cos(t))),
                      kPageHeight / 2 + static_cast<LONG>(std::lround(r * std::sin(t)))};
  }
  return points;
}

// A star of 500 points around the page's centre: every other vertex on the inner circle.
std::vector<POINT> Star() {
  std::vector<POINT> points(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    double t = 2 * M_PI * i / kPoints, r = i % 2 == 0 ? 1200 : 700;
    points[i] = POINT{kPageWidth / 2 + static_cast<LONG>(std::lround(r * std::cos(t))),
                      kPageHeight / 2 + static_cast<LONG>(std::lround(r * std::sin(t)))};
  }
  return points;
}

void BM_Polyline(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  Page page(32);
  const std::vector<POINT> points = Spiral();
  HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 160));
  HGDIOBJ old = SelectObject(page.Hdc(), pen);
  for (auto _ : state) {
    Polyline(page.Hdc(), points.data(), kPoints);
    benchmark::ClobberMemory();
  }
  SelectObject(page.Hdc(), old);
  DeleteObject(pen);
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Polyline)->ArgName("width")->Arg(1)->Arg(3);

void BM_PolygonFill(benchmark::State& state) {
  Page page(32);
  const std::vector<POINT> points = Star();
  HBRUSH brush = CreateSolidBrush(RGB(0, 160, 0));
  HGDIOBJ old_brush = SelectObject(page.Hdc(), brush);
  HGDIOBJ old_pen = SelectObject(page.Hdc(), GetStockObject(NULL_PEN));
  for (auto _ : state) {
    Polygon(page.Hdc(), points.data(), kPoints);
    benchmark::ClobberMemory();
  }
  SelectObject(page.Hdc(), old_pen);
  SelectObject(page.Hdc(), old_brush);
  DeleteObject(brush);
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PolygonFill);

// A cairo context over the page's pixels, antialiasing off.
struct Cairo {
  explicit Cairo(Page& page)
      : surface(cairo_image_surface_create_for_data(page.Pixels().Bits(), CAIRO_FORMAT_RGB24, kPageWidth, kPageHeight,
                                                    page.Stride())),
        cr(cairo_create(surface)) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  }
  ~Cairo() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Cairo(const Cairo&) = delete;
  Cairo& operator=(const Cairo&) = delete;
  // The path through pixel centres, where our pens put a point.
  void Path(const std::vector<POINT>& points) {
    cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

void BM_CairoStroke(benchmark::State& state) {
  Page page(32);
  Cairo c(page);
  const std::vector<POINT> points = Spiral();
  cairo_set_source_rgb(c.cr, 0.6, 0, 0);
  cairo_set_line_width(c.cr, static_cast<double>(state.range(0)));
  cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
  for (auto _ : state) {
    c.Path(points);
    cairo_stroke(c.cr);
    cairo_surface_flush(c.surface);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_CairoStroke)->ArgName("width")->Arg(1)->Arg(3);

void BM_CairoFill(benchmark::State& state) {
  Page page(32);
  Cairo c(page);
  const std::vector<POINT> points = Star();
  cairo_set_source_rgb(c.cr, 0, 0.6, 0);
  cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
  for (auto _ : state) {
    cairo_move_to(c.cr, points[0].x, points[0].y);
    for (const POINT& p : points) cairo_line_to(c.cr, p.x, p.y);
    cairo_close_path(c.cr);
    cairo_fill(c.cr);
    cairo_surface_flush(c.surface);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_CairoFill);

}  // namespace
}  // namespace uao::gdi::bench
