#include "platform/gdi/piece_union.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>

namespace uao::gdi {
namespace {

// Rows covered before they are painted: a band's bits stay in the first-level cache, and the
// pieces, which follow the pen's path, are each walked through a band in one go.
constexpr int kBand = 64;

// Patterns kept: a stroke asks for one disc and for the few steps between its points, at
// places of a few exponents. The table of their slots is kept at most a quarter full.
constexpr size_t kPatterns = 1024;
constexpr size_t kSlots = 4 * kPatterns;

// Segments reaching further are scanned as pieces, whose patterns would hold a row each.
constexpr double kPatternSide = 64;

// Discs of more vertices are scanned as pieces: working a pattern out visits every edge on
// every row, which only pays for small ones.
constexpr size_t kPatternVertices = 64;
// The most rows a pattern holds: a segment's reach is at most kPatternSide, which rounding may
// stretch by a row; taller shapes are scanned as pieces.
constexpr int64_t kPatternRows = static_cast<int64_t>(kPatternSide) + 2;

// Centres from which adding a vertex's offset rounds to a grid of at most a quarter.
constexpr double kPatternReach = 0x1p40;

// Shapes whose every coordinate lies within this of zero, where a double's spacing is at most
// twice kPlaceError, may take a pattern made at any other such place (see PatternOf).
constexpr double kAnyPlaceReach = 0x1p20;
constexpr double kPlaceError = 0x1p-33;
// The exponents of a pattern that serves at every place within kAnyPlaceReach.
constexpr int kAnyPlace = INT_MIN;
// A row of a pattern that each place works out, and how many a pattern may have.
constexpr int kOpenRow = INT_MIN;
constexpr int kOpenRows = 4;

// The sign and binary exponent (the top twelve bits of the double) shared by every value in
// [lo, hi], if one is.
bool SharedExponent(double lo, double hi, int& exponent) {
  if (!(std::fabs(lo) < kPatternReach && std::fabs(hi) < kPatternReach)) return false;
  const auto top = [](double d) { return static_cast<int>(std::bit_cast<uint64_t>(d) >> 52); };
  exponent = top(lo);
  return lo != 0 && top(hi) == exponent;
}

// Where adding a place to a shape's offsets rounds alike at every place: at pixel centres,
// which are whole numbers of twice the spacing of the doubles about them.
bool OnPixelCentre(PointF p) { return std::floor(p.x) == p.x - 0.5 && std::floor(p.y) == p.y - 0.5; }

size_t KeyHash(double a, double b, double r, size_t n, int exponent_x, int exponent_y) {
  uint64_t h = std::bit_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 29) ^ std::bit_cast<uint64_t>(b)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 31) ^ std::bit_cast<uint64_t>(r) ^ (uint64_t{n} << 20)) * 0x94D049BB133111EBull;
  h ^= static_cast<uint64_t>(exponent_x) << 12 ^ static_cast<uint64_t>(exponent_y);
  return static_cast<size_t>(h ^ (h >> 32));
}

// Edges of at most this many rows are not stepped along their slope.
constexpr int kShortEdge = 2;

}  // namespace

void PieceUnion::Reset(const RECT& bounds) {
  // Patterns of pens no longer in use make room for new ones between strokes.
  if (slots_.empty() || patterns_.size() >= kPatterns) {
    patterns_.clear();
    slots_.assign(kSlots, -1);
  }
  bounds_ = bounds;
  edgeCount_ = 0;
  pieces_.clear();
  fixes_.clear();
  minX_ = std::numeric_limits<double>::infinity();
  maxX_ = -std::numeric_limits<double>::infinity();
}

void PieceUnion::Add(const PointF* points, size_t count) {
  const size_t n = count;
  if (dirs_.size() < n) dirs_.resize(n);
  if (rows_.size() < n) rows_.resize(n);
  int previous = 0;
  for (size_t i = 0; i < n; ++i) {
    const double py = points[i].y, qy = points[i + 1 == n ? 0 : i + 1].y;
    dirs_[i] = qy > py ? 1 : (qy < py ? -1 : 0);
    if (dirs_[i] != 0) previous = dirs_[i];
    rows_[i] = PixelEdge(py, bounds_.top, bounds_.bottom);
  }
  // Where the outline turns from running up to running down: once for a piece that is
  // monotone in y, as every convex one is.
  size_t turns = 0, turn = 0;
  for (size_t i = 0; i < n; ++i) {
    if (dirs_[i] == 0) continue;
    if (previous < 0 && dirs_[i] > 0) {
      ++turns;
      turn = i;
    }
    previous = dirs_[i];
  }
  // Room for every side, written in place.
  const size_t begin = edgeCount_;
  if (edges_.size() < begin + n) edges_.resize(std::max(2 * edges_.size(), begin + n));
  size_t kept = begin;
  Piece piece{INT_MAX, INT_MIN, static_cast<uint32_t>(begin), 0, 0, turns == 1 ? Kind::kMonotone : Kind::kLoose, 0, 0};
  double min_x = minX_, max_x = maxX_;
  auto keep = [&] [[gnu::always_inline]] (size_t i) {
    const size_t j = i + 1 == n ? 0 : i + 1;
    PointF p = points[i], q = points[j];
    int first = rows_[i], last = rows_[j];
    const int dir = dirs_[i];
    if (dir < 0) {
      std::swap(p, q);
      std::swap(first, last);
    }
    if (first >= last) return;
    edges_[kept++] = Edge{p.x, p.y, q.x, q.y, first, last, dir};
    piece.first = std::min(piece.first, first);
    piece.last = std::max(piece.last, last);
    min_x = std::min(min_x, std::min(p.x, q.x));
    max_x = std::max(max_x, std::max(p.x, q.x));
  };
  if (piece.kind == Kind::kMonotone) {
    // From the turn the sides run down until they run up; before it they run up from the
    // piece's bottom, so taken backwards they are the second chain from the top.
    for (size_t k = 0, i = turn; k < n && dirs_[i] >= 0; ++k, i = i + 1 == n ? 0 : i + 1)
      if (dirs_[i] > 0) keep(i);
    piece.up = static_cast<uint32_t>(kept);
    for (size_t k = 0, i = turn == 0 ? n - 1 : turn - 1; k < n && dirs_[i] <= 0; ++k, i = i == 0 ? n - 1 : i - 1)
      if (dirs_[i] < 0) keep(i);
  } else {
    for (size_t i = 0; i < n; ++i)
      if (dirs_[i] != 0) keep(i);
  }
  edgeCount_ = kept;
  piece.end = static_cast<uint32_t>(kept);
  if (piece.begin == piece.end) return;
  // Both chains hold the same rows; should rounding ever leave one without them, the piece is
  // still covered row by row.
  if (piece.kind == Kind::kMonotone && (piece.up == piece.begin || piece.up == piece.end)) piece.kind = Kind::kLoose;
  minX_ = min_x;
  maxX_ = max_x;
  pieces_.push_back(piece);
}

void PieceUnion::AddDisc(const PointF& c, double r, const std::vector<PointF>& directions) {
  const double reach = r + 2;
  const size_t n = directions.size();
  int exponent_x = 0, exponent_y = 0;
  const Pattern* pattern = nullptr;
  if (OnPixelCentre(c) && n <= kPatternVertices && SharedExponent(c.x - reach, c.x + reach, exponent_x) &&
      SharedExponent(c.y - reach, c.y + reach, exponent_y)) {
    pattern = PatternOf(PatternKey{0, 0, r, n, exponent_x, exponent_y}, c, n, [&](PointF* out) {
      for (size_t i = 0; i < n; ++i) out[i] = PointF{c.x + r * directions[i].x, c.y + r * directions[i].y};
      return PointF{0, 0};
    });
  }
  if (pattern != nullptr) {
    AddPattern(*pattern, c, c.x - r - 1, c.x + r + 1);
    return;
  }
  points_.resize(n);
  for (size_t i = 0; i < n; ++i) points_[i] = PointF{c.x + r * directions[i].x, c.y + r * directions[i].y};
  Add(points_.data(), points_.size());
}

PointF PieceUnion::SegmentCorners(const PointF& p, const PointF& q, double hw, bool square_start, bool square_end,
                                  PointF* c) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  const double len = std::hypot(dx, dy);
  const double ux = dx / len, uy = dy / len;
  const double nx = -uy * hw, ny = ux * hw;
  PointF a = p, b = q;
  if (square_start) a = PointF{a.x - ux * hw, a.y - uy * hw};
  if (square_end) b = PointF{b.x + ux * hw, b.y + uy * hw};
  c[0] = PointF{a.x + nx, a.y + ny};
  c[1] = PointF{b.x + nx, b.y + ny};
  c[2] = PointF{b.x - nx, b.y - ny};
  c[3] = PointF{a.x - nx, a.y - ny};
  return PointF{nx, ny};
}

void PieceUnion::AddSegment(const PointF& p, const PointF& q, double hw, bool square_start, bool square_end) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  if (dx == 0 && dy == 0) return;
  const auto corners = [&](PointF* c) { return SegmentCorners(p, q, hw, square_start, square_end, c); };
  const double reach = hw + 2;
  int exponent_x = 0, exponent_y = 0;
  if (!square_start && !square_end && std::fabs(dx) + 2 * hw <= kPatternSide &&
      std::fabs(dy) + 2 * hw <= kPatternSide && OnPixelCentre(p) && std::floor(dx) == dx && std::floor(dy) == dy) {
    const double left = std::min(p.x, q.x), right = std::max(p.x, q.x);
    const double top = std::min(p.y, q.y), bottom = std::max(p.y, q.y);
    const Pattern* pattern = nullptr;
    // The pattern of the place's exponents first; where they change along the segment, one
    // made with a margin against rounding, whose rows too near a pixel's boundary each place
    // works out.
    if (SharedExponent(left - reach, right + reach, exponent_x) &&
        SharedExponent(top - reach, bottom + reach, exponent_y)) {
      pattern = PatternOf(PatternKey{dx, dy, hw, 0, exponent_x, exponent_y}, p, 4, corners);
    } else if (std::max(std::fabs(left), std::fabs(right)) + reach < kAnyPlaceReach &&
               std::max(std::fabs(top), std::fabs(bottom)) + reach < kAnyPlaceReach) {
      pattern = PatternOf(PatternKey{dx, dy, hw, 0, kAnyPlace, kAnyPlace}, p, 4, corners);
    }
    if (pattern != nullptr) {
      AddPattern(*pattern, p, left - hw - 1, right + hw + 1);
      return;
    }
  }
  PointF c[4];
  corners(c);
  Add(c, 4);
}

void PieceUnion::AddRoundedSegment(const PointF& p, const PointF& q, double hw, const std::vector<PointF>& directions) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  const double reach = hw + 2;
  const double left = std::min(p.x, q.x), right = std::max(p.x, q.x);
  const double top = std::min(p.y, q.y), bottom = std::max(p.y, q.y);
  int exponent_x = 0, exponent_y = 0;
  if ((dx != 0 || dy != 0) && std::fabs(dx) + 2 * hw <= kPatternSide && std::fabs(dy) + 2 * hw <= kPatternSide &&
      directions.size() <= kPatternVertices && OnPixelCentre(p) && std::floor(dx) == dx && std::floor(dy) == dy &&
      SharedExponent(left - reach, right + reach, exponent_x) &&
      SharedExponent(top - reach, bottom + reach, exponent_y)) {
    const size_t joined =
        JoinedPattern(PatternKey{dx, dy, hw, directions.size(), exponent_x, exponent_y}, p, q, directions);
    if (joined < patterns_.size()) {
      AddPattern(patterns_[joined], p, left - hw - 1, right + hw + 1);
      return;
    }
  }
  AddSegment(p, q, hw, false, false);
  AddDisc(q, hw, directions);
}

// The pattern of a segment and the disc at its end, where both have patterns at p and q and
// each row of the two holds one run of pixels; patterns_.size() where not. The segment's and
// the disc's keys share the place's exponents, which hold at both ends.
size_t PieceUnion::JoinedPattern(const PatternKey& key, const PointF& p, const PointF& q,
                                 const std::vector<PointF>& directions) {
  size_t& recent = lastPattern_[2];
  if (recent < patterns_.size() && patterns_[recent].key == key)
    return patterns_[recent].spans.empty() ? patterns_.size() : recent;
  const size_t hash = KeyHash(key.a, key.b, key.r, key.n, key.exponentX, key.exponentY);
  for (size_t slot = hash & (kSlots - 1); slots_[slot] >= 0; slot = (slot + 1) & (kSlots - 1)) {
    const auto index = static_cast<size_t>(slots_[slot]);
    if (patterns_[index].key == key) {
      recent = index;
      return patterns_[index].spans.empty() ? patterns_.size() : index;
    }
  }
  if (patterns_.size() + 2 >= kPatterns) return patterns_.size();
  const double hw = key.r;
  // The segment's own pattern is not kept: only the joined one is asked for again.
  Pattern& s = walked_;
  s.key = PatternKey{key.a, key.b, hw, 0, key.exponentX, key.exponentY};
  s.spans.clear();
  points_.resize(4);
  SegmentCorners(p, q, hw, false, false, points_.data());
  const bool segment = WalkPattern(s, p, 4);
  const size_t n = directions.size();
  const Pattern* disc = PatternOf(PatternKey{0, 0, hw, n, key.exponentX, key.exponentY}, q, n, [&](PointF* out) {
    for (size_t i = 0; i < n; ++i) out[i] = PointF{q.x + hw * directions[i].x, q.y + hw * directions[i].y};
    return PointF{0, 0};
  });
  const auto ox = static_cast<int>(key.a), oy = static_cast<int>(key.b);
  // Kept without spans where the two give none, so that they are placed one by one.
  const auto store = [&](Pattern&& pattern) {
    patterns_.push_back(std::move(pattern));
    // The disc may have taken the slot that was free before; the slot names the pattern only
    // once it is stored, should storing it run out of memory.
    size_t slot = hash & (kSlots - 1);
    while (slots_[slot] >= 0) slot = (slot + 1) & (kSlots - 1);
    slots_[slot] = static_cast<int32_t>(patterns_.size() - 1);
    recent = patterns_.size() - 1;
    return patterns_.back().spans.empty() ? patterns_.size() : recent;
  };
  Pattern joined{key, 0, {}, 0, 0, false};
  if (!segment || disc == nullptr) return store(std::move(joined));
  joined.top = std::min(s.top, disc->top + oy);
  const int bottom =
      std::max(s.top + static_cast<int>(s.spans.size()), disc->top + oy + static_cast<int>(disc->spans.size()));
  joined.spans.reserve(static_cast<size_t>(bottom - joined.top));
  bool one_run = true;
  for (int row = joined.top; row < bottom && one_run; ++row) {
    std::pair<int, int> span{0, 0};
    const auto take = [&](const Pattern& pattern, int k, int shift) {
      if (k < 0 || k >= static_cast<int>(pattern.spans.size())) return true;
      const std::pair<int, int> run = pattern.spans[static_cast<size_t>(k)];
      if (run.first >= run.second) return true;
      const int x0 = run.first + shift, x1 = run.second + shift;
      if (span.first >= span.second) {
        span = {x0, x1};
        return true;
      }
      if (x0 > span.second || x1 < span.first) return false;
      span = {std::min(span.first, x0), std::max(span.second, x1)};
      return true;
    };
    one_run = take(s, row - s.top, 0) && take(*disc, row - oy - disc->top, ox);
    joined.spans.push_back(span);
  }
  if (!one_run) joined.spans.clear();
  return store(std::move(joined));
}

void PieceUnion::AddPattern(const Pattern& pattern, PointF anchor, double left, double right) {
  const auto cy = static_cast<int64_t>(anchor.y - 0.5), cx = static_cast<int64_t>(anchor.x - 0.5);
  const int64_t top = cy + pattern.top, bottom = top + static_cast<int64_t>(pattern.spans.size());
  const int first = static_cast<int>(std::clamp<int64_t>(top, bounds_.top, bounds_.bottom));
  const int last = static_cast<int>(std::clamp<int64_t>(bottom, bounds_.top, bounds_.bottom));
  if (first >= last) return;
  const auto fixes = static_cast<uint32_t>(fixes_.size());
  if (pattern.open) {
    // The segment's corners as AddSegment makes them.
    const PointF p = anchor, q{anchor.x + pattern.key.a, anchor.y + pattern.key.b};
    const PointF c[4] = {{p.x + pattern.nx, p.y + pattern.ny},
                         {q.x + pattern.nx, q.y + pattern.ny},
                         {q.x - pattern.nx, q.y - pattern.ny},
                         {p.x - pattern.nx, p.y - pattern.ny}};
    for (int y = first; y < last; ++y) {
      if (pattern.spans[static_cast<size_t>(y - top)].first != kOpenRow) continue;
      int64_t b[2] = {0, 0};
      RowCrossings(c, 4, y + 0.5, b);
      fixes_.push_back(Fix{y, std::min(b[0], b[1]), std::max(b[0], b[1])});
    }
  }
  pieces_.push_back(Piece{first, last, static_cast<uint32_t>(&pattern - patterns_.data()), fixes,
                          static_cast<uint32_t>(fixes_.size()), Kind::kPattern, static_cast<int>(top), cx});
  minX_ = std::min(minX_, left);
  maxX_ = std::max(maxX_, right);
}

// The boundaries of the first two crossings of the polygon with the row whose centre is yc, as
// FillContours finds them, and how many crossings there are (three for more than two).
int PieceUnion::RowCrossings(const PointF* points, size_t n, double yc, int64_t* b) {
  int found = 0;
  for (size_t i = 0; i < n; ++i) {
    PointF p = points[i], q = points[i + 1 == n ? 0 : i + 1];
    if (p.y == q.y) continue;
    if (q.y < p.y) std::swap(p, q);
    if (yc < p.y || yc >= q.y) continue;
    if (found == 2) return 3;
    b[found++] = static_cast<int64_t>(std::ceil(p.x + (q.x - p.x) * (yc - p.y) / (q.y - p.y) - 0.5));
  }
  return found;
}

// The pattern of the key, or a new one worked out from the n vertices of the shape at this
// anchor; none where the shape cannot have one or no room is left. A pattern for any place must
// hold where the coordinates round differently: each coordinate then lies within kPlaceError of
// its true value, which moves a crossing by less than 32 such errors and as many for each pixel
// of its edge's slope. So every vertex must lie further than that from a row's centre, and a
// row with a crossing as near a pixel's boundary is left open, for each place to work out.
template <class Vertices>
const PieceUnion::Pattern* PieceUnion::PatternOf(const PatternKey& key, PointF anchor, size_t n, Vertices vertices) {
  // A stroke asks for the same disc joint after joint, and often for the same step.
  size_t& recent = lastPattern_[key.n == 0 ? 0 : 1];
  size_t index = patterns_.size();
  if (recent < patterns_.size() && patterns_[recent].key == key) {
    index = recent;
  } else {
    size_t slot = KeyHash(key.a, key.b, key.r, key.n, key.exponentX, key.exponentY) & (kSlots - 1);
    for (; slots_[slot] >= 0 && index == patterns_.size(); slot = (slot + 1) & (kSlots - 1))
      if (patterns_[static_cast<size_t>(slots_[slot])].key == key) index = static_cast<size_t>(slots_[slot]);
    if (index == patterns_.size()) {
      if (patterns_.size() >= kPatterns) return nullptr;
      // A shape whose pattern cannot be worked out is kept without spans, and scanned as a
      // piece wherever it comes.
      Pattern pattern{key, 0, {}, 0, 0, false};
      points_.resize(n);
      const PointF side = vertices(points_.data());
      pattern.nx = side.x;
      pattern.ny = side.y;
      if (!WalkPattern(pattern, anchor, n)) pattern.spans.clear();
      patterns_.push_back(std::move(pattern));
      // The slot names the pattern only once it is stored, should storing it run out of memory.
      slots_[slot] = static_cast<int32_t>(index);
    }
  }
  recent = index;
  return patterns_[index].spans.empty() ? nullptr : &patterns_[index];
}

// The spans of the shape whose n vertices are points_ (anchored as PatternOf anchors them),
// walked down its two sides from its top vertex to its bottom one: on each row the crossing of
// either side is worked out from its edge's ends as FillContours works it out. False where the
// shape is not monotone or has no rows, or (for any place) where a vertex lies near a row's
// centre or more than kOpenRows rows have a crossing near a pixel's boundary.
bool PieceUnion::WalkPattern(Pattern& pattern, PointF anchor, size_t n) {
  if (n == 0 || n > kPatternVertices) return false;
  const PointF* v = points_.data();
  const bool any_place = pattern.key.exponentX == kAnyPlace;
  size_t top = 0, bottom = 0;
  int64_t rows[kPatternVertices];
  for (size_t i = 0; i < n; ++i) {
    if (v[i].y < v[top].y) top = i;
    if (v[i].y > v[bottom].y) bottom = i;
    const double row = v[i].y - 0.5;
    if (any_place && std::fabs(row - std::round(row)) <= 64 * kPlaceError) return false;
    rows[i] = static_cast<int64_t>(std::ceil(row));
  }
  const auto next = [n](size_t i) { return i + 1 == n ? 0 : i + 1; };
  const auto before = [n](size_t i) { return i == 0 ? n - 1 : i - 1; };
  for (size_t i = top; i != bottom; i = next(i))
    if (v[next(i)].y < v[i].y) return false;
  for (size_t i = top; i != bottom; i = before(i))
    if (v[before(i)].y < v[i].y) return false;
  const int64_t first = rows[top], last = rows[bottom];
  if (first >= last || last - first > kPatternRows) return false;
  // Each side walked edge by edge: the boundary of its crossing on every row, and whether the
  // crossing lies so near a pixel's boundary that it could round otherwise at another place.
  int64_t b[2][kPatternRows];
  bool near[kPatternRows];
  if (any_place) std::fill(near, near + (last - first), false);
  for (int k = 0; k < 2; ++k) {
    for (size_t i = top; i != bottom;) {
      const size_t j = k == 0 ? next(i) : before(i);
      const PointF p = v[i], q = v[j];
      const double limit = any_place ? 64 * kPlaceError * (1 + std::fabs(q.x - p.x) / (q.y - p.y)) : 0;
      for (int64_t y = rows[i]; y < rows[j]; ++y) {
        const double u = p.x + (q.x - p.x) * (static_cast<double>(y) + 0.5 - p.y) / (q.y - p.y) - 0.5;
        const double ub = std::ceil(u);
        b[k][y - first] = static_cast<int64_t>(ub);
        if (any_place && !(std::min(ub - u, 1 - (ub - u)) > limit)) near[y - first] = true;
      }
      i = j;
    }
  }
  const auto cx = static_cast<int64_t>(anchor.x - 0.5), cy = static_cast<int64_t>(anchor.y - 0.5);
  pattern.top = static_cast<int>(first - cy);
  pattern.spans.resize(static_cast<size_t>(last - first));
  int open = 0;
  for (int64_t k = 0; k < last - first; ++k) {
    auto& span = pattern.spans[static_cast<size_t>(k)];
    if (any_place && near[k]) {
      span = {kOpenRow, kOpenRow};
      if (++open > kOpenRows) return false;
      continue;
    }
    span = {static_cast<int>(std::min(b[0][k], b[1][k]) - cx), static_cast<int>(std::max(b[0][k], b[1][k]) - cx)};
  }
  pattern.open = open > 0;
  return true;
}

void PieceUnion::SortPieces() {
  const size_t n = pieces_.size();
  order_.resize(n);
  int lo = pieces_[0].first, hi = lo;
  for (const Piece& p : pieces_) {
    lo = std::min(lo, p.first);
    hi = std::max(hi, p.first);
  }
  // The rows lie within the bounds, so the counts cost what the bounds' height does at most.
  counts_.assign(static_cast<size_t>(hi - lo) + 2, 0);
  for (const Piece& p : pieces_) ++counts_[static_cast<size_t>(p.first - lo) + 1];
  for (size_t i = 1; i < counts_.size(); ++i) counts_[i] += counts_[i - 1];
  for (size_t i = 0; i < n; ++i)
    order_[static_cast<size_t>(counts_[static_cast<size_t>(pieces_[i].first - lo)]++)] = static_cast<uint32_t>(i);
}

PieceUnion::Boundary PieceUnion::Exact(const Edge& e, int y) {
  const double yc = y + 0.5;
  const double u = e.x0 + (e.x1 - e.x0) * (yc - e.y0) / (e.y1 - e.y0) - 0.5;
  const double b = std::ceil(u);
  return Boundary{static_cast<int64_t>(b), b - u};
}

// The walker's boundary worked out from the edge's ends. The walker's fields are set here,
// inline, so that no store into the mask can be taken to change them.
[[gnu::always_inline]] inline void PieceUnion::Resync(Walker& w, const Edge& e, int y) {
  const Boundary exact = Exact(e, y);
  w.b = exact.b;
  w.r = exact.r;
}

PieceUnion::Walker PieceUnion::Start(const Edge& e, uint32_t index, int y) {
  Walker w{};
  w.last = e.last;
  w.edge = index;
  if (e.x0 == e.x1) {
    // A vertical edge crosses every row where the formula puts it, exactly.
    Resync(w, e, y);
    w.tol = -1;
    return w;
  }
  if (e.last - y <= kShortEdge) {
    // Too short to pay for its slope: worked out from the ends on each of its rows.
    Resync(w, e, y);
    w.tol = std::numeric_limits<double>::infinity();
    return w;
  }
  // The crossing found along the slope and the one worked out from the ends differ by a few
  // units in the last place of the largest coordinate, and each step adds the slope's
  // rounding: tol bounds both with a wide margin. Edges that cannot keep it (nearly flat ones
  // far out) are worked out on every row.
  const double slope = (e.x1 - e.x0) / (e.y1 - e.y0);
  const double rows = e.last - y;
  const double tol = 0x1p-40 * (1 + std::fabs(e.x0) + std::fabs(e.x1) + rows * (1 + std::fabs(slope)));
  if (!(tol < 0.25)) {
    Resync(w, e, y);
    w.tol = std::numeric_limits<double>::infinity();
    return w;
  }
  const double u = e.x0 + slope * (y + 0.5 - e.y0) - 0.5;
  const double b = std::ceil(u);
  w.b = static_cast<int64_t>(b);
  w.r = b - u;
  const double whole = std::floor(slope);
  w.stepQ = static_cast<int64_t>(whole);
  w.stepF = slope - whole;
  w.tol = tol;
  if (w.r < tol || w.r > 1 - tol) Resync(w, e, y);
  return w;
}

// One step on to row y along edge e, which the walker crosses. The steps and the covering are
// the inner loop of the scan, kept inline.
[[gnu::always_inline]] inline void PieceUnion::Advance(Walker& w, const Edge& e, int y) {
  const double r = w.r - w.stepF;
  const bool borrow = r < 0;
  w.r = r + static_cast<double>(borrow);
  w.b += w.stepQ + static_cast<int64_t>(borrow);
  if (w.r < w.tol || w.r > 1 - w.tol) [[unlikely]]
    Resync(w, e, y);
}

// On to row y of a chain: the next edge where this one ends.
[[gnu::always_inline]] inline void PieceUnion::StepChain(Walker& w, int y) const {
  if (w.last <= y) {
    w = Start(edges_[w.edge + 1], w.edge + 1, y);
  } else {
    Advance(w, edges_[w.edge], y);
  }
}

namespace {

// Pixels [x0, x1) of a row of the mask, whose first column is left and whose columns end
// before right; its summary marks the words touched.
[[gnu::always_inline]] inline void CoverSpan(uint64_t* __restrict line, uint64_t* __restrict summary, int64_t left,
                                             int64_t right, int64_t x0, int64_t x1) {
  x0 = std::max(x0, left) - left;
  x1 = std::min(x1, right) - left;
  if (x0 >= x1) return;
  const auto w0 = static_cast<size_t>(x0 >> 6), w1 = static_cast<size_t>((x1 - 1) >> 6);
  const uint64_t head = ~uint64_t{0} << (x0 & 63), tail = ~uint64_t{0} >> (63 - ((x1 - 1) & 63));
  if (w0 == w1) {
    line[w0] |= head & tail;
    summary[w0 >> 6] |= uint64_t{1} << (w0 & 63);
    return;
  }
  line[w0] |= head;
  for (size_t w = w0 + 1; w < w1; ++w) line[w] = ~uint64_t{0};
  line[w1] |= tail;
  for (size_t w = w0; w <= w1; ++w) summary[w >> 6] |= uint64_t{1} << (w & 63);
}

}  // namespace

void PieceUnion::Cover(int row, int64_t x0, int64_t x1) {
  CoverSpan(&mask_[static_cast<size_t>(row) * maskWords_], &summary_[static_cast<size_t>(row) * summaryWords_],
            maskLeft_, maskRight_, x0, x1);
}

// The walkers and the mask's place are kept in locals, which stores into the mask's words
// cannot touch.
void PieceUnion::CoverMonotone(ActivePiece& a, int from, int to, int last) {
  Walker down = a.down, up = a.walkerUp;
  const size_t words = maskWords_, summary_words = summaryWords_;
  const int64_t left = maskLeft_, right = maskRight_;
  uint64_t* line = mask_.data() + static_cast<size_t>(from - bandTop_) * words;
  uint64_t* summary = summary_.data() + static_cast<size_t>(from - bandTop_) * summary_words;
  for (int y = from; y < to; ++y, line += words, summary += summary_words) {
    CoverSpan(line, summary, left, right, std::min(down.b, up.b), std::max(down.b, up.b));
    if (y + 1 < last) {
      StepChain(down, y + 1);
      StepChain(up, y + 1);
    }
  }
  a.down = down;
  a.walkerUp = up;
}

// Where the piece's own winding is not zero, its crossings on each row taken in order. The
// crossings of the band's rows are gathered edge by edge, so that a piece of many edges costs
// its crossings, not its edges for every row.
void PieceUnion::CoverLoose(const Piece& p, int from, int to) {
  crossings_.clear();
  for (uint32_t i = p.begin; i < p.end; ++i) {
    const Edge& e = edges_[i];
    for (int y = std::max(from, e.first); y < std::min(to, e.last); ++y)
      crossings_.push_back(LooseCrossing{y, Exact(e, y).b, e.dir});
  }
  std::sort(crossings_.begin(), crossings_.end(), [](const LooseCrossing& a, const LooseCrossing& b) {
    return a.row < b.row || (a.row == b.row && a.b < b.b);
  });
  int winding = 0;
  int64_t enter = 0;
  for (const LooseCrossing& c : crossings_) {
    const int before = winding;
    winding += c.dir;
    if (before == 0) {
      enter = c.b;
    } else if (winding == 0) {
      Cover(c.row - bandTop_, enter, c.b);
    }
  }
}

void PieceUnion::CoverPattern(const Piece& p, int from, int to) {
  const std::pair<int, int>* span = patterns_[p.begin].spans.data() + (from - p.top);
  const size_t words = maskWords_, summary_words = summaryWords_;
  const int64_t left = maskLeft_, right = maskRight_, x = p.x;
  uint64_t* line = mask_.data() + static_cast<size_t>(from - bandTop_) * words;
  uint64_t* summary = summary_.data() + static_cast<size_t>(from - bandTop_) * summary_words;
  for (int y = from; y < to; ++y, ++span, line += words, summary += summary_words) {
    if (span->first != kOpenRow) [[likely]] {
      CoverSpan(line, summary, left, right, x + span->first, x + span->second);
      continue;
    }
    for (uint32_t i = p.up; i < p.end; ++i)
      if (fixes_[i].row == y) CoverSpan(line, summary, left, right, fixes_[i].x0, fixes_[i].x1);
  }
}

// The runs of covered pixels of each row, each painted once, found among the words the
// summary marks; the bits are cleared on the way.
void PieceUnion::PaintBand(SpanPainter& painter, int top, int rows) {
  for (int row = 0; row < rows; ++row) {
    uint64_t* line = &mask_[static_cast<size_t>(row) * maskWords_];
    uint64_t* summary = &summary_[static_cast<size_t>(row) * summaryWords_];
    int64_t start = -1;
    size_t after = 0;
    for (size_t s = 0; s < summaryWords_; ++s) {
      for (uint64_t marks = summary[s]; marks != 0; marks &= marks - 1) {
        const size_t i = s * 64 + static_cast<size_t>(std::countr_zero(marks));
        uint64_t w = line[i];
        line[i] = 0;
        // A run left open in the word before goes on only if it reached this word's first bit.
        if (start >= 0 && (i != after || (w & 1) == 0)) {
          painter.Span(top + row, static_cast<int>(maskLeft_ + start), static_cast<int>(maskLeft_ + after * 64));
          start = -1;
        }
        const auto base = static_cast<int64_t>(i) * 64;
        while (w != 0) {
          if (start < 0) {
            const int b = std::countr_zero(w);
            start = base + b;
            w |= (uint64_t{1} << b) - 1;
          }
          const uint64_t gaps = ~w;
          if (gaps == 0) break;
          const int e = std::countr_zero(gaps);
          painter.Span(top + row, static_cast<int>(maskLeft_ + start), static_cast<int>(maskLeft_ + base + e));
          start = -1;
          w &= ~uint64_t{0} << e;
        }
        after = i + 1;
      }
      summary[s] = 0;
    }
    if (start >= 0)
      painter.Span(top + row, static_cast<int>(maskLeft_ + start), static_cast<int>(maskLeft_ + after * 64));
  }
}

// A piece on its own (a pen's single line) covers each of its rows once, between its two
// chains, so its spans are painted as they are stepped, without the mask.
void PieceUnion::PaintAlone(SpanPainter& painter) {
  const Piece& p = pieces_[0];
  Walker down = Start(edges_[p.begin], p.begin, p.first), up = Start(edges_[p.up], p.up, p.first);
  for (int y = p.first; y < p.last; ++y) {
    const int64_t x0 = std::max(std::min(down.b, up.b), maskLeft_), x1 = std::min(std::max(down.b, up.b), maskRight_);
    if (x0 < x1) painter.Span(y, static_cast<int>(x0), static_cast<int>(x1));
    if (y + 1 < p.last) {
      StepChain(down, y + 1);
      StepChain(up, y + 1);
    }
  }
}

void PieceUnion::Fill(SpanPainter& painter) {
  if (pieces_.empty()) return;
  // A crossing may round a unit in the last place past its edge's ends: a column more on
  // either side holds every pixel a piece can cover.
  maskLeft_ = std::max<int64_t>(int64_t{PixelEdge(minX_, bounds_.left, bounds_.right)} - 1, bounds_.left);
  maskRight_ = std::min<int64_t>(int64_t{PixelEdge(maxX_, bounds_.left, bounds_.right)} + 1, bounds_.right);
  if (maskLeft_ >= maskRight_) return;
  if (pieces_.size() == 1 && pieces_[0].kind == Kind::kMonotone) {
    PaintAlone(painter);
    return;
  }
  maskWords_ = static_cast<size_t>((maskRight_ - maskLeft_ + 63) / 64);
  mask_.assign(static_cast<size_t>(kBand) * maskWords_, 0);
  summaryWords_ = (maskWords_ + 63) / 64;
  summary_.assign(static_cast<size_t>(kBand) * summaryWords_, 0);
  SortPieces();
  active_.clear();
  activeRows_.clear();
  size_t next = 0;
  int top = pieces_[order_[0]].first;
  while (next < order_.size() || !active_.empty() || !activeRows_.empty()) {
    if (active_.empty() && activeRows_.empty()) top = std::max(top, pieces_[order_[next]].first);
    const int bottom = static_cast<int>(std::min<int64_t>(int64_t{top} + kBand, bounds_.bottom));
    bandTop_ = top;
    for (; next < order_.size() && pieces_[order_[next]].first < bottom; ++next) {
      const uint32_t index = order_[next];
      const Piece& p = pieces_[index];
      if (p.kind == Kind::kMonotone) {
        active_.push_back(
            ActivePiece{Start(edges_[p.begin], p.begin, p.first), Start(edges_[p.up], p.up, p.first), index});
      } else {
        activeRows_.push_back(index);
      }
    }
    // Pieces that go on below the band keep their walkers where the band ends. A piece is
    // moved down whole before its fields change: a whole copy read back just after stores to
    // its parts stalls.
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
      if (kept != i) active_[kept] = active_[i];
      ActivePiece& a = active_[kept];
      const Piece& p = pieces_[a.piece];
      CoverMonotone(a, std::max(p.first, top), std::min(p.last, bottom), p.last);
      if (p.last > bottom) ++kept;
    }
    active_.resize(kept);
    kept = 0;
    for (const uint32_t index : activeRows_) {
      const Piece& p = pieces_[index];
      if (p.kind == Kind::kPattern) {
        CoverPattern(p, std::max(p.first, top), std::min(p.last, bottom));
      } else {
        CoverLoose(p, std::max(p.first, top), std::min(p.last, bottom));
      }
      if (p.last > bottom) activeRows_[kept++] = index;
    }
    activeRows_.resize(kept);
    PaintBand(painter, top, bottom - top);
    top = bottom;
  }
}

}  // namespace uao::gdi
