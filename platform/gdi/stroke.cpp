#include "platform/gdi/stroke.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/piece_union.h"

namespace uao::gdi {
namespace {

// Vertex i of the n round a circle, as a direction from its centre.
PointF CircleDirection(size_t i, size_t n) {
  const double a = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
  return PointF{std::cos(a), std::sin(a)};
}

// How far beyond the clip box a circle's vertices are still kept: more than an edge of the
// polygon is long (at most pi / 2), so every edge that reaches the box is kept whole and every
// chord that replaces left-out vertices crosses the box's rows only where spans are clipped.
constexpr double kCircleReach = 4.0;

bool Meets(double left, double top, double right, double bottom, const RECT& box) {
  return right >= box.left - kCircleReach && left <= box.right + kCircleReach && bottom >= box.top - kCircleReach &&
         top <= box.bottom + kCircleReach;
}

// Whether the part of the circle between vertices i and j (the arc and its chord, which holds
// the polygon's edges between them) comes near the box: the arc's bounding box, with its
// extremes where it passes a quarter turn, widened by a pixel against rounding.
bool ArcMeets(PointF c, double r, size_t i, size_t j, size_t n, const RECT& box) {
  const PointF a = CircleDirection(i, n), b = CircleDirection(j, n);
  double left = std::min(a.x, b.x), right = std::max(a.x, b.x), top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  // Quarter turns k * n / 4 lying strictly between i and j, counted in 4 * index units so that
  // n need not be a multiple of 4.
  for (size_t k = (4 * i) / n + 1; k * n < 4 * j; ++k) {
    switch (k % 4) {
      case 0:
        right = 1;
        break;
      case 1:
        bottom = 1;
        break;
      case 2:
        left = -1;
        break;
      default:
        top = -1;
        break;
    }
  }
  return Meets(c.x + r * left - 1, c.y + r * top - 1, c.x + r * right + 1, c.y + r * bottom + 1, box);
}

// The vertices of (i, j] that the clipped circle keeps: all of them near the box, the last one
// alone where the arc between stays away from it.
void KeptVertices(PointF c, double r, size_t i, size_t j, size_t n, const RECT& box, std::vector<PointF>& out) {
  if (j - i > 1 && ArcMeets(c, r, i, j, n, box)) {
    const size_t m = i + (j - i) / 2;
    KeptVertices(c, r, i, m, n, box, out);
    KeptVertices(c, r, m, j, n, box, out);
    return;
  }
  if (j == n) return;
  const PointF d = CircleDirection(j, n);
  out.push_back(PointF{c.x + r * d.x, c.y + r * d.y});
}

// A polygon of at least 8 vertices round the centre, about two per pixel of the circumference.
// Only the part near the clip box is built: vertices whose arc stays away from it are left out,
// joined by chords outside the box, so a pen far wider than the box costs what the box does and
// paints the pixels the whole polygon would. The directions of the last vertex count asked for
// are kept, since a stroke asks for the same circle at every joint.
size_t CircleVertices(double r) { return std::max<size_t>(8, 2 * static_cast<size_t>(std::ceil(r * 2.0))); }

// The directions of the circle's vertices where it lies within reach of the box, whole; null
// where it must be clipped.
const std::vector<PointF>* WholeCircle(const RECT& box, const PointF& c, double r) {
  const bool inside = c.x - r >= box.left - kCircleReach && c.x + r <= box.right + kCircleReach &&
                      c.y - r >= box.top - kCircleReach && c.y + r <= box.bottom + kCircleReach;
  if (!inside) return nullptr;
  thread_local std::vector<PointF> directions;
  const size_t n = CircleVertices(r);
  if (directions.size() != n) {
    directions.resize(n);
    for (size_t i = 0; i < n; ++i) directions[i] = CircleDirection(i, n);
  }
  return &directions;
}

void AddCircle(PieceUnion& out, const PointF& c, double r) {
  const RECT& box = out.Bounds();
  if (!Meets(c.x - r, c.y - r, c.x + r, c.y + r, box)) return;
  if (const std::vector<PointF>* directions = WholeCircle(box, c, r)) {
    out.AddDisc(c, r, *directions);
    return;
  }
  thread_local std::vector<PointF> points;
  const size_t n = CircleVertices(r);
  const PointF first = CircleDirection(0, n);
  points.assign(1, PointF{c.x + r * first.x, c.y + r * first.y});
  KeptVertices(c, r, 0, n, n, box, points);
  out.Add(points.data(), points.size());
}

// A segment with flat ends and the round joint or cap at its end.
void AddRoundedSegment(PieceUnion& out, const PointF& p, const PointF& q, double hw) {
  if (const std::vector<PointF>* directions = WholeCircle(out.Bounds(), q, hw)) {
    out.AddRoundedSegment(p, q, hw, *directions);
    return;
  }
  out.AddSegment(p, q, hw, false, false);
  AddCircle(out, q, hw);
}

// Dash lengths of the cosmetic styles in pixels; on and off alternate, starting with on.
const std::vector<int>& CosmeticDashes(DWORD style) {
  static const std::vector<int> none, dash{18, 6}, dot{3, 3}, dashdot{9, 6, 3, 6}, dashdotdot{9, 3, 3, 3, 3, 3},
      alternate{1, 1};
  switch (style) {
    case PS_DASH:
      return dash;
    case PS_DOT:
      return dot;
    case PS_DASHDOT:
      return dashdot;
    case PS_DASHDOTDOT:
      return dashdotdot;
    case PS_ALTERNATE:
      return alternate;
    default:
      return none;
  }
}

// Dash lengths of geometric pens in multiples of the pen width.
const std::vector<int>& GeometricDashes(DWORD style) {
  static const std::vector<int> none, dash{3, 1}, dot{1, 1}, dashdot{3, 1, 1, 1}, dashdotdot{3, 1, 1, 1, 1, 1};
  switch (style) {
    case PS_DASH:
      return dash;
    case PS_DOT:
      return dot;
    case PS_DASHDOT:
      return dashdot;
    case PS_DASHDOTDOT:
      return dashdotdot;
    default:
      return none;
  }
}

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The offset along the minor axis at step i of n, (2 i d + n) / 2n rounded down: half up. Lines
// longer than 2^30 pixels need 128 bits for the product.
int64_t MinorOffset(int64_t i, int64_t d, int64_t n) {
  if (n < (int64_t{1} << 30)) return FloorDiv(2 * i * d + n, 2 * n);
  __extension__ using Wide = __int128;
  const Wide num = Wide{2} * i * d + n, den = Wide{2} * n;
  const Wide q = num / den;
  return static_cast<int64_t>((num % den != 0 && num < 0) ? q - 1 : q);
}

// Steps [first, last) of a line whose major coordinate, a + sign * i, lies in [lo, hi).
void VisibleSteps(int64_t a, int64_t sign, int64_t lo, int64_t hi, int64_t n, int64_t& first, int64_t& last) {
  first = sign > 0 ? lo - a : a - hi + 1;
  last = sign > 0 ? hi - a : a - lo + 1;
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, n);
}

void CosmeticLine(DeviceContext& dc, SpanPainter& painter, POINT a, POINT b, uint32_t pen, uint32_t bk,
                  const std::vector<int>& dashes) {
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  if (n == 0) return;
  int period = 0;
  for (int d : dashes) period += d;
  const bool opaque = dc.State().bkMode == OPAQUE;
  int& pos = dc.State().stylePos;
  const int start = pos;
  // Each step moves one pixel along the major axis, so only the steps that reach into the clip
  // box along it can paint; the others still move the dash position on.
  const RECT& box = painter.Bounds();
  int64_t first = 0, last = 0;
  if (std::llabs(dx) == n) {
    VisibleSteps(a.x, dx > 0 ? 1 : -1, box.left, box.right, n, first, last);
  } else {
    VisibleSteps(a.y, dy > 0 ? 1 : -1, box.top, box.bottom, n, first, last);
  }
  for (int64_t i = first; i < last; ++i) {
    const int x = static_cast<int>(a.x + MinorOffset(i, dx, n));
    const int y = static_cast<int>(a.y + MinorOffset(i, dy, n));
    if (period == 0) {
      painter.PixelValue(x, y, pen);
      continue;
    }
    int p = static_cast<int>((start + i) % period), k = 0;
    while (p >= dashes[k]) p -= dashes[k++];
    if ((k & 1) == 0) {
      painter.PixelValue(x, y, pen);
    } else if (opaque) {
      painter.PixelValue(x, y, bk);
    }
  }
  if (period != 0) pos = static_cast<int>((start + n) % period);
}

void AddJoin(PieceUnion& out, PointF a, PointF v, PointF b, double hw, DWORD join) {
  double d1x = v.x - a.x, d1y = v.y - a.y, d2x = b.x - v.x, d2y = b.y - v.y;
  if ((d1x == 0 && d1y == 0) || (d2x == 0 && d2y == 0)) return;
  if (join == PS_JOIN_ROUND) {
    AddCircle(out, v, hw);
    return;
  }
  double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
  double n1x = -d1y / l1 * hw, n1y = d1x / l1 * hw, n2x = -d2y / l2 * hw, n2y = d2x / l2 * hw;
  // The outer side of the turn is where the two offset edges separate.
  double cross = d1x * d2y - d1y * d2x;
  double s = cross > 0 ? -1 : 1;
  PointF o1{v.x + s * n1x, v.y + s * n1y}, o2{v.x + s * n2x, v.y + s * n2y};
  PointF c[4] = {v, o1, o2, {}};
  size_t count = 3;
  if (join == PS_JOIN_MITER) {
    double cos_half = std::sqrt(std::max(0.0, (1 + (d1x * d2x + d1y * d2y) / (l1 * l2)) / 2));
    // Miters longer than ten half-widths become bevels, the platform's default miter limit.
    if (cos_half > 0.1) {
      double mx = (o1.x + o2.x) / 2 - v.x, my = (o1.y + o2.y) / 2 - v.y, ml = std::hypot(mx, my);
      if (ml > 0) {
        double reach = hw / cos_half;
        c[2] = PointF{v.x + mx / ml * reach, v.y + my / ml * reach};
        c[3] = o2;
        count = 4;
      }
    }
  }
  out.Add(c, count);
}

void WideStroke(const std::vector<PointF>& pts, bool closed, double width, DWORD cap, DWORD join, PieceUnion& out) {
  double hw = width / 2;
  size_t n = pts.size();
  size_t segments = closed ? n : n - 1;
  // Each segment is followed by the join or cap at its end, so that pieces filled one by one
  // touch the pixels of one place while they are still in the cache.
  for (size_t i = 0; i < segments; ++i) {
    const bool first = !closed && i == 0, last = !closed && i + 1 == segments;
    const size_t v = (i + 1) % n;
    const PointF &a = pts[i], &b = pts[v], &c = pts[(v + 1) % n];
    // A round joint joins two lines that move; a round cap ends the last one whatever it does.
    const bool round_end = last ? cap == PS_ENDCAP_ROUND
                                : join == PS_JOIN_ROUND && (a.x != b.x || a.y != b.y) && (c.x != b.x || c.y != b.y);
    if (round_end && !(first && cap == PS_ENDCAP_SQUARE)) {
      AddRoundedSegment(out, a, b, hw);
      continue;
    }
    out.AddSegment(a, b, hw, first && cap == PS_ENDCAP_SQUARE, last && cap == PS_ENDCAP_SQUARE);
    if (round_end) {
      AddCircle(out, b, hw);
    } else if (!last) {
      AddJoin(out, a, b, c, hw, join);
    }
  }
  if (!closed && cap == PS_ENDCAP_ROUND) AddCircle(out, pts.front(), hw);
}

// Splits a polyline into dashes of the given lengths (in device units).
std::vector<std::vector<PointF>> Dashes(const std::vector<PointF>& pts, const std::vector<double>& lengths) {
  std::vector<std::vector<PointF>> out;
  size_t k = 0;
  double left = lengths[0];
  bool on = true;
  std::vector<PointF> current{pts.front()};
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    PointF p = pts[i], q = pts[i + 1];
    double len = std::hypot(q.x - p.x, q.y - p.y), done = 0;
    while (len - done > left) {
      done += left;
      PointF m{p.x + (q.x - p.x) * done / len, p.y + (q.y - p.y) * done / len};
      if (on) {
        current.push_back(m);
        out.push_back(std::move(current));
      }
      current = {m};
      on = !on;
      k = (k + 1) % lengths.size();
      left = lengths[k];
    }
    left -= len - done;
    if (on) current.push_back(q);
  }
  if (on && current.size() > 1) out.push_back(std::move(current));
  return out;
}

}  // namespace

void StrokePolyline(DeviceContext& dc, const POINT* points, size_t count, bool closed) {
  const PenObject* pen = dc.Pen();
  if (pen == nullptr || pen->Style() == PS_NULL || count < 2 || dc.Target() == nullptr) return;
  const DcState& st = dc.State();
  uint32_t pixel = dc.PixelOf(pen->dcColor ? st.dcPenColor : pen->color);
  BrushPattern solid;
  solid.null = false;
  solid.solid = true;
  solid.pixel = pixel;
  SpanPainter painter(dc, solid, st.rop2);
  int width = pen->width;
  if (width > 0) width = std::max(1, static_cast<int>(std::abs(dc.SizeToDevice(SIZE{width, 0}).cx)));
  if (width <= 1) {
    // Width-1 geometric dashes have no room for caps; they step like cosmetic ones.
    const std::vector<int>& dashes = CosmeticDashes(pen->Style());
    uint32_t bk = dc.PixelOf(st.bkColor);
    for (size_t i = 0; i + 1 < count; ++i) CosmeticLine(dc, painter, points[i], points[i + 1], pixel, bk, dashes);
    if (closed) CosmeticLine(dc, painter, points[count - 1], points[0], pixel, bk, dashes);
    return;
  }
  // Pens made by CreatePen keep round caps and joins; wide ones draw solid whatever their style.
  DWORD cap = pen->extended ? pen->EndCap() : PS_ENDCAP_ROUND;
  DWORD join = pen->extended ? pen->Join() : PS_JOIN_ROUND;
  // Kept from stroke to stroke, so that a run of short lines allocates nothing.
  thread_local std::vector<PointF> pts;
  thread_local PieceUnion pieces;
  pts.clear();
  for (size_t i = 0; i < count; ++i) {
    PointF f{points[i].x + 0.5, points[i].y + 0.5};
    if (pts.empty() || pts.back().x != f.x || pts.back().y != f.y) pts.push_back(f);
  }
  if (closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
  // The segments, joins and caps overlap; their union is scanned once, so that every raster
  // operation paints each pixel of the stroke once.
  pieces.Reset(painter.Bounds());
  const std::vector<int>& dashes = pen->Geometric() ? GeometricDashes(pen->Style()) : GeometricDashes(PS_SOLID);
  if (pts.size() == 1) {
    if (cap == PS_ENDCAP_ROUND) AddCircle(pieces, pts[0], width / 2.0);
  } else if (!dashes.empty()) {
    if (closed) pts.push_back(pts.front());
    std::vector<double> lengths;
    lengths.reserve(dashes.size());
    for (int d : dashes) lengths.push_back(static_cast<double>(d) * width);
    for (const auto& dash : Dashes(pts, lengths)) WideStroke(dash, false, width, cap, join, pieces);
  } else {
    WideStroke(pts, closed, width, cap, join, pieces);
  }
  pieces.Fill(painter);
}

}  // namespace uao::gdi
