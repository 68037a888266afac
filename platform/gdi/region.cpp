/*
 * Does set arithmetic on areas kept as lists of half-open rectangles, and builds the region and
 * clipping calls of the GDI interface on it. Combine cuts both operands into horizontal bands,
 * merges the intervals of each band and stacks the results into a new list. The region calls look
 * up an object by handle and read or replace its Region. The clipping calls work on the Region in
 * the DC's state, and those that alter it call ClipChanged before reporting the new kind.
 */
#include "platform/gdi/region.h"

#include <algorithm>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

namespace uao::gdi {
namespace {

using Intervals = std::vector<std::pair<LONG, LONG>>;

// Combine cuts at every top and bottom edge, so a rectangle either spans the whole band or misses
// it, and no partial overlap needs handling. Sorting puts the intervals in left-to-right order.
Intervals BandIntervals(const std::vector<RECT>& rects, LONG y0, LONG y1) {
  Intervals out;
  for (const RECT& r : rects)
    if (r.top <= y0 && r.bottom >= y1) out.emplace_back(r.left, r.right);
  std::sort(out.begin(), out.end());
  return out;
}

bool Inside(const Intervals& list, LONG x) {
  for (const auto& [a, b] : list)
    if (x >= a && x < b) return true;
  return false;
}

// Cuts the row at every interval end. Membership cannot change between two cuts, so testing the
// left one decides the whole piece. With a = [0, 10) and b = [5, 15) the cuts are 0, 5, 10 and 15:
// RGN_XOR gives [0, 5) and [10, 15), RGN_AND gives [5, 10).
Intervals CombineIntervals(const Intervals& a, const Intervals& b, int mode) {
  std::vector<LONG> xs;
  for (const auto& [l, r] : a) xs.insert(xs.end(), {l, r});
  for (const auto& [l, r] : b) xs.insert(xs.end(), {l, r});
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  Intervals out;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    bool in_a = Inside(a, xs[i]), in_b = Inside(b, xs[i]);
    bool in = mode == RGN_AND   ? (in_a && in_b)
              : mode == RGN_OR  ? (in_a || in_b)
              : mode == RGN_XOR ? (in_a != in_b)
                                : (in_a && !in_b);
    if (!in) continue;
    // Joining touching pieces gives equal areas equal lists, which Combine relies on when it
    // compares neighbouring bands. RGN_OR of [0, 10) and [5, 15) thus ends as the single [0, 15).
    if (!out.empty() && out.back().second == xs[i]) {
      out.back().second = xs[i + 1];
    } else {
      out.emplace_back(xs[i], xs[i + 1]);
    }
  }
  return out;
}

}  // namespace

// Corners may come in any order. A rectangle without width or height leaves the list empty, so the
// region is a NULLREGION.
Region::Region(const RECT& r) {
  RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
  if (n.left < n.right && n.top < n.bottom) rects_.push_back(n);
}

int Region::Kind() const { return rects_.empty() ? NULLREGION : rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION; }

RECT Region::Bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT b = rects_.front();
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

// Shared edges do not count as overlap. The corners of q must be ordered, which RectInRegion sees
// to.
bool Region::Intersects(const RECT& q) const {
  for (const RECT& r : rects_)
    if (std::max(r.left, q.left) < std::min(r.right, q.right) && std::max(r.top, q.top) < std::min(r.bottom, q.bottom))
      return true;
  return false;
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Builds its result apart from both operands. For RGN_OR of {0, 0, 10, 10} and {5, 5, 15, 15} the
// bands start at 0, 5 and 10 and hold [0, 10), [0, 15) and [5, 15), giving three rectangles.
// RGN_COPY ignores b.
Region Region::Combine(const Region& a, const Region& b, int mode) {
  if (mode == RGN_COPY) return a;
  std::vector<LONG> ys;
  for (const RECT& r : a.rects_) ys.insert(ys.end(), {r.top, r.bottom});
  for (const RECT& r : b.rects_) ys.insert(ys.end(), {r.top, r.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Region out;
  Intervals previous;
  // Index of the first rectangle of the last band written, so that extending a band reaches all
  // its rectangles and none above.
  size_t previous_start = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    Intervals band =
        CombineIntervals(BandIntervals(a.rects_, ys[i], ys[i + 1]), BandIntervals(b.rects_, ys[i], ys[i + 1]), mode);
    // A band equal to the one just above it extends those rectangles downwards.
    bool touches = !out.rects_.empty() && out.rects_.back().bottom == ys[i];
    if (touches && band == previous && !band.empty()) {
      for (size_t k = previous_start; k < out.rects_.size(); ++k) out.rects_[k].bottom = ys[i + 1];
      // Both previous and previous_start stay as they are, so a third equal band extends the same
      // rectangles again.
      continue;
    }
    previous_start = out.rects_.size();
    for (const auto& [l, r] : band) out.rects_.push_back(RECT{l, ys[i], r, ys[i + 1]});
    previous = band;
  }
  return out;
}

}  // namespace uao::gdi

using uao::gdi::DeviceContext;
using uao::gdi::GdiObject;
using uao::gdi::Region;
using uao::gdi::RegionObject;

namespace {

RegionObject* Rgn(HRGN handle) { return GdiObject::FromHandleAs<RegionObject>(handle, OBJ_REGION); }

}  // namespace

// A rectangle without area still yields a handle, to an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return static_cast<HRGN>((new RegionObject(Region(RECT{left, top, right, bottom})))->Handle());
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

// The destination must already exist, and its old content is replaced. It may also be one of the
// sources, since the result is complete before it is assigned. On ERROR it is unchanged.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  RegionObject *d = Rgn(dest), *ra = Rgn(a), *rb = Rgn(b);
  if (d == nullptr || ra == nullptr || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // Only RGN_COPY can do without the second source; an empty region then stands in for it.
  if (mode != RGN_COPY && rb == nullptr) return ERROR;
  d->region = Region::Combine(ra->region, rb ? rb->region : Region(), mode);
  return d->region.Kind();
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  RegionObject* r = Rgn(region);
  if (r == nullptr) return FALSE;
  r->region = Region(RECT{left, top, right, bottom});
  return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
  RegionObject* r = Rgn(region);
  if (r == nullptr) return ERROR;
  r->region.Offset(dx, dy);
  return r->region.Kind();
}

BOOL PtInRegion(HRGN region, int x, int y) {
  RegionObject* r = Rgn(region);
  return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

// The corners are put in order first. A rectangle without area overlaps nothing and gives FALSE.
BOOL RectInRegion(HRGN region, const RECT* rect) {
  RegionObject* r = Rgn(region);
  if (r == nullptr || rect == nullptr) return FALSE;
  RECT n{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom), std::max(rect->left, rect->right),
         std::max(rect->top, rect->bottom)};
  return r->region.Intersects(n) ? TRUE : FALSE;
}

// An empty region is no error: it writes a zero rectangle and returns NULLREGION.
int GetRgnBox(HRGN region, LPRECT out) {
  RegionObject* r = Rgn(region);
  if (r == nullptr || out == nullptr) return ERROR;
  *out = r->region.Bounds();
  return r->region.Kind();
}

namespace {

// No clip means the whole target, which counts as one rectangle.
int ClipKind(DeviceContext* dc) { return dc->State().clip ? dc->State().clip->Kind() : SIMPLEREGION; }

// The clip region as it stands, the whole target when none is set.
Region CurrentClip(DeviceContext* dc) {
  if (dc->State().clip) return *dc->State().clip;
  uao::gdi::Surface* s = dc->Target();
  return s ? Region(RECT{0, 0, s->Width(), s->Height()}) : Region();
}

}  // namespace

// The region is taken in device units, without the conversion the rectangle calls below make, and
// is copied: changing it later does not move the clip. A null handle removes the clip.
int SelectClipRgn(HDC hdc, HRGN region) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return ERROR;
  if (region == nullptr) {
    dc->State().clip.reset();
  } else {
    RegionObject* r = Rgn(region);
    // Leaves before anything changes, so a bad handle keeps the old clip.
    if (r == nullptr) return ERROR;
    dc->State().clip = r->region;
  }
  dc->ClipChanged();
  return ClipKind(dc);
}

// The rectangle is in logical units. Afterwards a clip is set even if nothing remains of it, and
// such an empty clip blocks all painting, unlike having none.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return ERROR;
  Region r(dc->RectToDevice(RECT{left, top, right, bottom}));
  dc->State().clip = Region::Combine(CurrentClip(dc), r, RGN_AND);
  dc->ClipChanged();
  return ClipKind(dc);
}

// On an unclipped 100x100 target with one-to-one mapping, excluding {10, 10, 20, 20} leaves one
// rectangle above, two beside and one below, so the result is COMPLEXREGION.
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return ERROR;
  Region r(dc->RectToDevice(RECT{left, top, right, bottom}));
  dc->State().clip = Region::Combine(CurrentClip(dc), r, RGN_DIFF);
  dc->ClipChanged();
  return ClipKind(dc);
}

int GetClipBox(HDC hdc, LPRECT out) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr || out == nullptr) return ERROR;
  Region clip = CurrentClip(dc);
  RECT b = clip.Bounds();
  // Mapping back to logical units can flip an axis, so the corners are ordered again before they
  // are stored.
  POINT a = dc->ToLogical(POINT{b.left, b.top}), c = dc->ToLogical(POINT{b.right, b.bottom});
  *out = RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
  return clip.Kind();
}
