// The fast fill paths must paint exactly what the general ones paint: whole-pixel polygons
// stepped in integers against the floating scan of the same outline, the union of a wide
// pen's pieces against each piece scanned on its own, and every pixel of a stroke once
// (R2_XORPEN over black paints what R2_COPYPEN paints).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/piece_union.h"
#include "platform/gdi/polygon_fill.h"

namespace uao::gdi::test {
namespace {

constexpr int kSide = 64;

// A fixed pseudo-random sequence, so that every run checks the same shapes.
class Sequence {
 public:
  int Next(int below) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state_ >> 33) % static_cast<uint64_t>(below));
  }

 private:
  uint64_t state_ = 12345;
};

std::vector<RGBQUAD> Greys() {
  std::vector<RGBQUAD> table(256);
  for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  return table;
}

// An 8-bit grey page, black at first; side pixels square from origin are compared.
struct Target {
  explicit Target(int origin = 0)
      : origin(origin),
        surface(Surface::Create(origin + kSide, -(origin + kSide), 8, Greys().data(), 256)),
        hdc(CreateSurfaceDC(surface.get())) {
    PatBlt(hdc, origin, origin, kSide, kSide, BLACKNESS);
  }
  ~Target() { DeleteDC(hdc); }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  bool SameAs(const Target& other) const {
    for (int y = origin; y < origin + kSide; ++y)
      for (int x = origin; x < origin + kSide; ++x)
        if (surface->GetPixel(x, y) != other.surface->GetPixel(x, y)) return false;
    return true;
  }
  int origin;
  std::unique_ptr<Surface> surface;
  HDC hdc;
};

BrushPattern White() {
  BrushPattern white;
  white.null = false;
  white.solid = true;
  white.pixel = 255;
  return white;
}

// Directions of the vertices of a pen's round end of radius r, as strokes make them.
std::vector<PointF> CircleDirections(double r) {
  const size_t n = std::max<size_t>(8, 2 * static_cast<size_t>(std::ceil(r * 2.0)));
  std::vector<PointF> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
    out[i] = PointF{std::cos(a), std::sin(a)};
  }
  return out;
}

TEST(FillPaths, IntegerPolygonsMatchTheFloatingScan) {
  Sequence random;
  for (int round = 0; round < 300; ++round) {
    std::vector<POINT> points(3 + random.Next(20));
    // Some vertices beyond the target, so clipped rows and columns are scanned too.
    for (POINT& p : points) p = POINT{random.Next(kSide + 20) - 10, random.Next(kSide + 20) - 10};
    const int mode = round % 2 == 0 ? ALTERNATE : WINDING;
    Target stepped, scanned;
    SelectObject(stepped.hdc, GetStockObject(NULL_PEN));
    SelectObject(stepped.hdc, GetStockObject(WHITE_BRUSH));
    SetPolyFillMode(stepped.hdc, mode);
    Polygon(stepped.hdc, points.data(), static_cast<int>(points.size()));

    DeviceContext* dc = DeviceContext::FromHandle(scanned.hdc);
    const BrushPattern white = White();
    SpanPainter painter(*dc, white, R2_COPYPEN);
    Contour outline;
    for (const POINT& p : points) outline.push_back(PointF{static_cast<double>(p.x), static_cast<double>(p.y)});
    FillContours(painter, {outline}, mode);
    ASSERT_TRUE(stepped.SameAs(scanned)) << "polygon " << round;
  }
}

TEST(FillPaths, StrokePiecesMatchTheirUnion) {
  Sequence random;
  const DWORD kinds[] = {PS_ENDCAP_ROUND | PS_JOIN_ROUND, PS_ENDCAP_SQUARE | PS_JOIN_MITER,
                         PS_ENDCAP_FLAT | PS_JOIN_BEVEL};
  // First a polyline whose bevel joins include a sliver that rounding turns over: counted as
  // one winding over all the pieces, it cancelled the pieces beneath it.
  const std::vector<POINT> turned{{61, 3},   {-9, 45}, {33, 36}, {17, 45}, {-9, 44},
                                  {-12, 31}, {40, 56}, {38, 51}, {14, -9}, {-16, 10}};
  for (int round = -1; round < 150; ++round) {
    std::vector<POINT> points(2 + random.Next(8));
    for (POINT& p : points) p = POINT{random.Next(kSide), random.Next(kSide)};
    int width = 2 + random.Next(10);
    DWORD kind = kinds[round < 0 ? 0 : round % 3];
    if (round < 0) {
      points = turned;
      width = 16;
      kind = PS_ENDCAP_ROUND | PS_JOIN_BEVEL;
    }
    LOGBRUSH brush{BS_SOLID, RGB(255, 255, 255), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | kind, width, &brush, 0, nullptr);
    Target pieces, joined;
    for (Target* t : {&pieces, &joined}) {
      SelectObject(t->hdc, pen);
      SetROP2(t->hdc, t == &pieces ? R2_COPYPEN : R2_XORPEN);
      Polyline(t->hdc, points.data(), static_cast<int>(points.size()));
      SelectObject(t->hdc, GetStockObject(BLACK_PEN));
    }
    DeleteObject(pen);
    ASSERT_TRUE(pieces.SameAs(joined)) << "stroke " << round;
  }
}

// Pieces of every shape the union is given (a pen's segments and round ends, and outlines that
// cross a row more than twice), fractional and far from the origin where adding a coordinate
// rounds, under a clip box: the union, inverted once over black, paints what each piece
// scanned on its own paints. The union is kept from round to round, as a stroke keeps it, so
// that the patterns of segments and discs are placed again elsewhere.
TEST(FillPaths, PieceUnionPaintsWhatItsPiecesPaintOnce) {
  Sequence random;
  PieceUnion pieces;
  PointF step{1, 0};
  double half_width = 1;
  for (int origin : {0, 2900}) {
    Target reference(origin), joined(origin);
    for (int round = 0; round < 200; ++round) {
      SCOPED_TRACE(::testing::Message() << "origin " << origin << " round " << round);
      const int left = origin + random.Next(kSide / 2), top = origin + random.Next(kSide / 2);
      const int right = left + 8 + random.Next(kSide / 2), bottom = top + 8 + random.Next(kSide / 2);
      for (Target* t : {&reference, &joined}) {
        SelectClipRgn(t->hdc, nullptr);
        PatBlt(t->hdc, origin, origin, kSide, kSide, BLACKNESS);
        if (round % 2 == 1) IntersectClipRect(t->hdc, left, top, right, bottom);
      }
      const BrushPattern white = White();
      SpanPainter each(*DeviceContext::FromHandle(reference.hdc), white, R2_COPYPEN);
      SpanPainter once(*DeviceContext::FromHandle(joined.hdc), white, R2_XORPEN);
      pieces.Reset(once.Bounds());
      auto at = [&](int spread) { return origin - 8 + random.Next(kSide + 16) + random.Next(spread) / 64.0; };
      for (int k = 1 + random.Next(6); k > 0; --k) {
        Contour piece;
        switch (random.Next(5)) {
          case 0: {
            // A segment of a pen of width 2 to 23 between pixel centres, every other one the
            // step and width of the one before.
            const PointF p{std::floor(at(1)) + 0.5, std::floor(at(1)) + 0.5};
            if (random.Next(2) == 0) {
              step = PointF{std::floor(at(1)) + 0.5 - p.x, std::floor(at(1)) + 0.5 - p.y};
              half_width = (2 + random.Next(22)) / 2.0;
            }
            const PointF q{p.x + step.x, p.y + step.y};
            const double len = std::hypot(step.x, step.y), hw = half_width;
            if (len == 0) continue;
            const double nx = -(step.y / len) * hw, ny = step.x / len * hw;
            piece = {{p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}, {q.x - nx, q.y - ny}, {p.x - nx, p.y - ny}};
            pieces.AddSegment(p, q, hw, false, false);
            FillContours(each, {piece}, WINDING);
            continue;
          }
          case 1: {
            // A round end at a pixel centre: half of them fall where adding the centre rounds
            // differently on either side of a power of two.
            const PointF c{std::floor(at(1)) + 0.5, std::floor(at(1)) + 0.5};
            const double r = (2 + random.Next(24)) / 2.0;
            const std::vector<PointF> directions = CircleDirections(r);
            for (const PointF& d : directions) piece.push_back(PointF{c.x + r * d.x, c.y + r * d.y});
            pieces.AddDisc(c, r, directions);
            FillContours(each, {piece}, WINDING);
            continue;
          }
          case 2:
            piece = {{at(64), at(64)}, {at(64), at(64)}, {at(64), at(64)}};
            break;
          case 3: {
            // Two short segments of one pen with a round joint between them, as along a
            // freehand stroke: the first with the joint at its end, placed as one shape.
            const double hw = (2 + random.Next(10)) / 2.0;
            const std::vector<PointF> directions = CircleDirections(hw);
            PointF p{std::floor(at(1)) + 0.5, std::floor(at(1)) + 0.5};
            for (int s = 0; s < 2; ++s) {
              const PointF q{p.x + random.Next(9) - 4, p.y + random.Next(9) - 4};
              const double len = std::hypot(q.x - p.x, q.y - p.y);
              if (len == 0) continue;
              const double nx = -((q.y - p.y) / len) * hw, ny = (q.x - p.x) / len * hw;
              if (s == 0) {
                Contour disc;
                for (const PointF& d : directions) disc.push_back(PointF{q.x + hw * d.x, q.y + hw * d.y});
                pieces.AddRoundedSegment(p, q, hw, directions);
                FillContours(each, {disc}, WINDING);
              } else {
                pieces.AddSegment(p, q, hw, false, false);
              }
              FillContours(each,
                           {{{p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}, {q.x - nx, q.y - ny}, {p.x - nx, p.y - ny}}},
                           WINDING);
              p = q;
            }
            continue;
          }
          default:
            for (int v = 5 + random.Next(4); v > 0; --v) piece.push_back(PointF{at(64), at(64)});
            break;
        }
        pieces.Add(piece.data(), piece.size());
        FillContours(each, {piece}, WINDING);
      }

      pieces.Fill(once);
      ASSERT_TRUE(reference.SameAs(joined));
    }
  }
}

TEST(FillPaths, WholeTrueColourPageTakesTheBrushColourEverywhere) {
  // 60,000 bytes: longer than the run of patterns a whole-page fill copies along the block, so
  // the copies and the short last one are painted too. A grey is one byte value, set at once.
  constexpr int kWidth = 200;
  constexpr int kHeight = 100;
  for (COLORREF colour : {RGB(0xC0, 0x80, 0x40), RGB(0x80, 0x80, 0x80)}) {
    std::unique_ptr<Surface> page = Surface::Create(kWidth, -kHeight, 24, nullptr, 0);
    HDC hdc = CreateSurfaceDC(page.get());
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old = SelectObject(hdc, brush);
    PatBlt(hdc, 0, 0, kWidth, kHeight, PATCOPY);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) wrong += GetPixel(hdc, x, y) != colour ? 1 : 0;
    EXPECT_EQ(wrong, 0) << std::hex << colour;
    SelectObject(hdc, old);
    DeleteObject(brush);
    DeleteDC(hdc);
  }
}

}  // namespace
}  // namespace uao::gdi::test
