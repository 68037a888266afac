// The union of convex pieces (the segments, joins and caps of a wide pen) scan-converted as one
// outline: a pixel is painted once when its centre lies inside some piece, by the rule with
// which FillContours fills each piece on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gdi/polygon_fill.h"

namespace uao::gdi {

class PieceUnion {
 public:
  // Starts a new union whose rows and columns beyond bounds are never scanned or painted.
  void Reset(const RECT& bounds);
  const RECT& Bounds() const { return bounds_; }
  // A piece of count vertices in either orientation.
  void Add(const PointF* points, size_t count);
  // The polygon of vertices c + r * directions[i], which a wide pen's round caps and joins
  // place at pixel centres again and again: its pixels are worked out once for all centres
  // whose coordinates share the binary exponents of this one (where adding the centre rounds
  // the vertices alike), and placed at each.
  void AddDisc(const PointF& c, double r, const std::vector<PointF>& directions);
  // A pen's segment from p to q of half-width hw, its sides offset by hw either way and its
  // ends by hw along it where they are square. Between pixel centres, with flat ends, its
  // pixels come from a pattern of its step q - p, worked out once as a disc's are.
  void AddSegment(const PointF& p, const PointF& q, double hw, bool square_start, bool square_end);
  // A segment with flat ends and the disc of AddDisc(q, hw, directions) at its end, as a
  // stroke's round joints follow its segments: where both have patterns, one of the two.
  void AddRoundedSegment(const PointF& p, const PointF& q, double hw, const std::vector<PointF>& directions);
  void Fill(SpanPainter& painter);

 private:
  // An edge from its top (x0, y0) to its bottom (x1, y1) crossing the centres of rows
  // [first, last) of the bounds; dir is +1 where the outline runs down.
  struct Edge {
    double x0, y0, x1, y1;
    int first, last;
    int dir;
  };
  // An edge (its index in edges_) on the row being scanned: its span boundary b = ceil(x - 0.5)
  // and the remainder r = b - (x - 0.5) in [0, 1), stepped a row at a time by the whole and
  // fractional parts of the slope. Where r comes within tol of a whole pixel the boundary is
  // worked out again from the edge's ends, as FillContours works it out, so that rounding
  // never moves a pixel.
  struct Walker {
    int64_t b;
    double r;
    double stepF;
    double tol;
    int64_t stepQ;
    int last;
    uint32_t edge;
  };
  // A piece's rows [first, last) and its edges [begin, end) in edges_. A piece whose outline
  // runs down once and up once (monotone) meets the centre of each of its rows once on either
  // side, so its pixels on a row lie between its two sides: the chains [begin, up) and
  // [up, end), each from the piece's top to its bottom, whose rows follow on from edge to edge.
  // Other pieces (a huge circle's rounding can bend it) cover where their own winding is not
  // zero, worked out row by row.
  enum class Kind : uint8_t { kMonotone, kLoose, kPattern };
  struct Piece {
    int first, last;
    uint32_t begin, up, end;
    Kind kind;
    // A pattern's piece takes patterns_[begin], its rows starting at top and its columns at x;
    // the spans of its rows that the pattern leaves open are fixes_[up, end).
    int top;
    int64_t x;
  };
  // A shape placed again and again: a disc of n vertices and radius r (a = b = 0), a segment
  // of half-width r whose end lies (a, b) from its start (n = 0), or such a segment with a disc
  // of n vertices and radius r at its end; and the binary exponents that the coordinates of
  // every place it is put share.
  struct PatternKey {
    double a, b, r;
    size_t n;
    int exponentX, exponentY;
    bool operator==(const PatternKey&) const = default;
  };
  // The pixels of a shape relative to its anchor's pixel (a disc's centre, a segment's start):
  // rows from top, each [x0, x1); none where its sides cannot be walked (see WalkPattern).
  // A pattern for any place leaves open the rows where a crossing lies too near a pixel's
  // boundary (a segment's ends pass through pixel centres): their spans are worked out at each
  // place from the vertices, a segment's sides offset by (nx, ny) from its ends.
  struct Pattern {
    PatternKey key;
    int top;
    std::vector<std::pair<int, int>> spans;
    double nx, ny;
    bool open;
  };
  struct Fix {
    int row;
    int64_t x0, x1;
  };
  struct ActivePiece {
    Walker down, walkerUp;
    uint32_t piece;
  };

  struct Boundary {
    int64_t b;
    double r;
  };

  static Walker Start(const Edge& e, uint32_t index, int y);
  static Boundary Exact(const Edge& e, int y);
  static void Resync(Walker& w, const Edge& e, int y);
  static void Advance(Walker& w, const Edge& e, int y);
  void StepChain(Walker& w, int y) const;
  void SortPieces();
  void Cover(int row, int64_t x0, int64_t x1);
  void CoverMonotone(ActivePiece& a, int from, int to, int last);
  void CoverLoose(const Piece& p, int from, int to);
  void CoverPattern(const Piece& p, int from, int to);
  template <class Vertices>
  const Pattern* PatternOf(const PatternKey& key, PointF anchor, size_t n, Vertices vertices);
  void AddPattern(const Pattern& pattern, PointF anchor, double left, double right);
  static PointF SegmentCorners(const PointF& p, const PointF& q, double hw, bool square_start, bool square_end,
                               PointF* c);
  size_t JoinedPattern(const PatternKey& key, const PointF& p, const PointF& q, const std::vector<PointF>& directions);
  bool WalkPattern(Pattern& pattern, PointF anchor, size_t n);
  static int RowCrossings(const PointF* points, size_t n, double yc, int64_t* b);
  void PaintBand(SpanPainter& painter, int top, int rows);
  void PaintAlone(SpanPainter& painter);

  RECT bounds_{};
  std::vector<PointF> points_;
  std::vector<int> dirs_;
  std::vector<int> rows_;
  // The edges of the pieces are edges_[0, edgeCount_); the vector only grows, so that a piece
  // writes its edges in place.
  std::vector<Edge> edges_;
  size_t edgeCount_ = 0;
  std::vector<Piece> pieces_;
  double minX_ = 0, maxX_ = 0;
  std::vector<uint32_t> order_;
  std::vector<int> counts_;
  std::vector<ActivePiece> active_;
  // Pieces covered row by row without walkers: loose ones and discs.
  std::vector<uint32_t> activeRows_;
  // Kept from stroke to stroke; a pattern is never dropped while a stroke refers to it.
  std::vector<Pattern> patterns_;
  std::vector<Fix> fixes_;
  // A segment's pattern on its way into a joined one.
  Pattern walked_{};
  // The last segment's, the last disc's and the last joined one's.
  size_t lastPattern_[3] = {0, 0, 0};
  // The patterns' indices by their keys' hashes, open addressed; -1 where free.
  std::vector<int32_t> slots_;
  // A crossing of a piece that is not monotone, on one row of the band.
  struct LooseCrossing {
    int row;
    int64_t b;
    int dir;
  };
  std::vector<LooseCrossing> crossings_;
  // The pixels of a band of rows that some piece covers, a bit each, from column maskLeft_.
  std::vector<uint64_t> mask_;
  int64_t maskLeft_ = 0, maskRight_ = 0;
  size_t maskWords_ = 0;
  // A bit for each word of mask_ that holds covered pixels.
  std::vector<uint64_t> summary_;
  size_t summaryWords_ = 0;
  int bandTop_ = 0;
};

}  // namespace uao::gdi
