#include "platform/gdi/polygon_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace uao::gdi {
namespace {

// An edge from its top (x0, y0) to its bottom (x1, y1); dir is +1 where the outline runs down.
struct Edge {
  double x0, y0, x1, y1;
  int dir;
};

// Buffers reused from call to call, so that filling many small outlines allocates nothing.
struct Scratch {
  std::vector<Edge> edges;
  std::vector<const Edge*> active;
  std::vector<std::pair<double, int>> xs;
};

Scratch& TheScratch() {
  thread_local Scratch scratch;
  return scratch;
}

void AddEdges(std::vector<Edge>& edges, const PointF* points, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    PointF p = points[i], q = points[(i + 1) % count];
    if (p.y == q.y) continue;
    const int dir = q.y > p.y ? 1 : -1;
    if (dir < 0) std::swap(p, q);
    edges.push_back(Edge{p.x, p.y, q.x, q.y, dir});
  }
}

bool Inside(int winding, int fill_mode) { return fill_mode == WINDING ? winding != 0 : (winding & 1) != 0; }

void FillEdges(SpanPainter& painter, Scratch& s, int fill_mode) {
  std::vector<Edge>& edges = s.edges;
  if (edges.empty()) return;
  const RECT bounds = painter.Bounds();
  double top = edges[0].y0, bottom = edges[0].y1;
  for (const Edge& e : edges) {
    top = std::min(top, e.y0);
    bottom = std::max(bottom, e.y1);
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  // Rows outside the clip cannot take paint, so they are not scanned.
  const int y_first = PixelEdge(top, bounds.top, bounds.bottom), y_last = PixelEdge(bottom, bounds.top, bounds.bottom);
  s.active.clear();
  size_t next = 0;
  for (int y = y_first; y < y_last; ++y) {
    const double yc = y + 0.5;
    while (next < edges.size() && edges[next].y0 <= yc) s.active.push_back(&edges[next++]);
    s.active.erase(std::remove_if(s.active.begin(), s.active.end(), [yc](const Edge* e) { return e->y1 <= yc; }),
                   s.active.end());
    s.xs.clear();
    for (const Edge* e : s.active) s.xs.emplace_back(e->x0 + (e->x1 - e->x0) * (yc - e->y0) / (e->y1 - e->y0), e->dir);
    std::sort(s.xs.begin(), s.xs.end());
    int winding = 0;
    for (size_t i = 0; i + 1 < s.xs.size(); ++i) {
      winding += fill_mode == WINDING ? s.xs[i].second : 1;
      if (!Inside(winding, fill_mode)) continue;
      const int x0 = PixelEdge(s.xs[i].first, bounds.left, bounds.right);
      const int x1 = PixelEdge(s.xs[i + 1].first, bounds.left, bounds.right);
      painter.Span(y, x0, x1);
    }
  }
}

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// An edge of whole-pixel vertices on the row being scanned. Its span boundary on row y is
// ceil(x(y + 0.5) - 0.5) = xa + ceil(num / den) with num = dx (2 (y - ya) + 1) - dy and
// den = 2 dy; it is kept as x = xa + q and remainder r, num = q den - r with 0 <= r < den, and
// stepped to the next row by adding 2 dx to num.
struct IntEdge {
  int ya, yb;
  int64_t xa, dx, dy;
  int dir;
};
// Within the exact range every field fits 32 bits, which keeps the active list small.
struct ActiveEdge {
  int32_t x, r, den, stepQ, stepR;
  int yb;
  int dir;
};

ActiveEdge Start(const IntEdge& e, int y) {
  const int64_t den = 2 * e.dy;
  const int64_t num = e.dx * (2 * int64_t{y - e.ya} + 1) - e.dy;
  const int64_t q = -FloorDiv(-num, den);
  const int64_t step_q = FloorDiv(2 * e.dx, den);
  return ActiveEdge{static_cast<int32_t>(e.xa + q),
                    static_cast<int32_t>(q * den - num),
                    static_cast<int32_t>(den),
                    static_cast<int32_t>(step_q),
                    static_cast<int32_t>(2 * e.dx - step_q * den),
                    e.yb,
                    e.dir};
}

// Without a branch: the borrow is as often taken as not, which a predictor cannot learn.
void Step(ActiveEdge& a) {
  a.r -= a.stepR;
  const int32_t borrow = a.r < 0 ? -1 : 0;
  a.r += a.den & borrow;
  a.x += a.stepQ - borrow;
}

// Coordinates beyond this take the floating path, so that no product can overflow.
constexpr LONG kExactLimit = 1 << 28;

}  // namespace

void FillContours(SpanPainter& painter, const std::vector<Contour>& contours, int fill_mode) {
  Scratch& s = TheScratch();
  s.edges.clear();
  for (const Contour& c : contours) AddEdges(s.edges, c.data(), c.size());
  FillEdges(painter, s, fill_mode);
}

void FillPolygons(SpanPainter& painter, const std::vector<std::vector<POINT>>& polygons, int fill_mode) {
  bool exact = true;
  for (const auto& polygon : polygons)
    for (const POINT& p : polygon)
      if (std::abs(int64_t{p.x}) > kExactLimit || std::abs(int64_t{p.y}) > kExactLimit) exact = false;
  if (!exact) {
    std::vector<Contour> contours;
    for (const auto& polygon : polygons) {
      Contour c;
      for (const POINT& p : polygon) c.push_back(PointF{static_cast<double>(p.x), static_cast<double>(p.y)});
      contours.push_back(std::move(c));
    }
    FillContours(painter, contours, fill_mode);
    return;
  }
  std::vector<IntEdge> edges;
  for (const auto& polygon : polygons) {
    for (size_t i = 0; i < polygon.size(); ++i) {
      POINT p = polygon[i], q = polygon[(i + 1) % polygon.size()];
      if (p.y == q.y) continue;
      const int dir = q.y > p.y ? 1 : -1;
      if (dir < 0) std::swap(p, q);
      edges.push_back(IntEdge{p.y, q.y, p.x, int64_t{q.x} - p.x, int64_t{q.y} - p.y, dir});
    }
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const IntEdge& a, const IntEdge& b) { return a.ya < b.ya; });
  int bottom = edges[0].yb;
  for (const IntEdge& e : edges) bottom = std::max(bottom, e.yb);
  const RECT bounds = painter.Bounds();
  const int y_first = std::max<int>(edges[0].ya, bounds.top), y_last = std::min<int>(bottom, bounds.bottom);
  std::vector<ActiveEdge> active;
  size_t next = 0;
  for (int y = y_first; y < y_last; ++y) {
    for (; next < edges.size() && edges[next].ya <= y; ++next)
      if (edges[next].yb > y) active.push_back(Start(edges[next], y));
    // The order changes little from row to row, so insertion keeps it cheaply; an edge already
    // in place is not even copied.
    auto before = [](const ActiveEdge& a, const ActiveEdge& b) { return a.x < b.x || (a.x == b.x && a.dir < b.dir); };
    for (size_t i = 1; i < active.size(); ++i) {
      if (!before(active[i], active[i - 1])) continue;
      const ActiveEdge a = active[i];
      size_t k = i;
      for (; k > 0 && before(a, active[k - 1]); --k) active[k] = active[k - 1];
      active[k] = a;
    }
    int winding = 0;
    for (size_t i = 0; i + 1 < active.size(); ++i) {
      winding += fill_mode == WINDING ? active[i].dir : 1;
      if (Inside(winding, fill_mode) && active[i].x < active[i + 1].x) painter.Span(y, active[i].x, active[i + 1].x);
    }
    // On to the next row, dropping the edges that end here.
    size_t kept = 0;
    for (size_t i = 0; i < active.size(); ++i) {
      ActiveEdge a = active[i];
      if (a.yb <= y + 1) continue;
      Step(a);
      active[kept++] = a;
    }
    active.resize(kept);
  }
}

}  // namespace uao::gdi
