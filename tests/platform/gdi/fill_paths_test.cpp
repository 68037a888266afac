// The fast fill paths must paint exactly what the general ones paint: whole-pixel polygons
// stepped in integers against the floating scan of the same outline, and wide strokes filled
// piece by piece (R2_COPYPEN) against their union in one pass (R2_XORPEN over black).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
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

// An 8-bit grey page, black at first.
struct Target {
  Target() : surface(Surface::Create(kSide, -kSide, 8, Greys().data(), 256)), hdc(CreateSurfaceDC(surface.get())) {
    PatBlt(hdc, 0, 0, kSide, kSide, BLACKNESS);
  }
  ~Target() { DeleteDC(hdc); }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  bool SameAs(const Target& other) const {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (surface->GetPixel(x, y) != other.surface->GetPixel(x, y)) return false;
    return true;
  }
  std::unique_ptr<Surface> surface;
  HDC hdc;
};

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
    BrushPattern white;
    white.null = false;
    white.solid = true;
    white.pixel = 255;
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
  for (int round = 0; round < 150; ++round) {
    std::vector<POINT> points(2 + random.Next(8));
    for (POINT& p : points) p = POINT{random.Next(kSide), random.Next(kSide)};
    LOGBRUSH brush{BS_SOLID, RGB(255, 255, 255), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | kinds[round % 3], 2 + random.Next(10), &brush, 0, nullptr);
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

}  // namespace
}  // namespace uao::gdi::test
