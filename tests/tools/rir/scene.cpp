/*
 * Draws a synthetic page and writes an annotation file to lie over it. MakeScenePage computes
 * every pixel from its coordinates, and WriteSceneFile places ten annotations by fixed rectangles
 * in the same coordinates. Moving the block or the text rows therefore changes what the
 * annotations cover.
 */
#include "tests/tools/rir/scene.h"

#include <vector>

#include "annotations/masked_stamp.h"
#include "annotations/stroke.h"
#include "tests/tools/rir/annotation_makers.h"

namespace uao::rir::testing {
namespace {

// A zigzag whose fifth point lies below the rectangle: the screen skips the line to it.
CUAOStroke* Zigzag() {
  // Points count from the rectangle's top left corner. The rectangle is 20 high, so the point (70,
  // 30) falls 10 below its bottom edge.
  auto* stroke = new CUAOStroke;
  stroke->rcPos = CRect(20, 95, 110, 115);
  stroke->iPenWidth = 3;
  stroke->crColor = RGB(20, 40, 140);
  for (CPoint p : {CPoint(2, 2), CPoint(20, 17), CPoint(40, 2), CPoint(60, 17), CPoint(70, 30), CPoint(87, 2)}) {
    stroke->arrPoint.Add(p);
  }
  return stroke;
}

CUAOBmpStamp* Picture4x3() {
  constexpr COLORREF r = RGB(220, 30, 30), g = RGB(30, 160, 60), b = RGB(40, 60, 220), w = RGB(255, 255, 255);
  // Each row is shifted by one colour, so a flipped picture looks different. The rectangle is ten
  // times the picture's size in both directions.
  return Stamp(CRect(140, 100, 180, 130), {{r, g, b, w}, {g, b, w, r}, {b, w, r, g}});
}

// A 20 x 20 checker seen through a disc, stretched to 40 x 40.
CUAOBmpStampWithMask* Seal() {
  std::vector<std::vector<COLORREF>> picture(20, std::vector<COLORREF>(20));
  std::vector<std::vector<uint8_t>> mask(20, std::vector<uint8_t>(20));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      picture[y][x] = ((x / 4 + y / 4) % 2) != 0 ? RGB(200, 20, 40) : RGB(250, 210, 40);
      // Doubling the coordinates keeps the centre, 9.5, a whole number. Pixel (9, 9) gives 1 + 1
      // and lies inside; the corner gives 361 + 361, above the limit of 361, and gets 255.
      const int dx = 2 * x - 19, dy = 2 * y - 19;
      mask[y][x] = dx * dx + dy * dy <= 19 * 19 ? 0 : 255;
    }
  auto* stamp = new CUAOBmpStampWithMask;
  stamp->hImage = MakeStampPicture(picture);
  stamp->hMask = MakeStampMask(mask);
  stamp->rcPos = CRect(60, 52, 100, 92);
  return stamp;
}

}  // namespace

Picture MakeScenePage(int bitCount) {
  std::vector<RGBQUAD> table;
  if (bitCount == 1) table = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  if (bitCount == 8)
    for (int i = 0; i < 256; ++i) table.push_back(RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0});
  // With a colour table the pixel values are indices into it, otherwise they are colours. Black is
  // 0 in both cases.
  const uint32_t white = bitCount == 1 ? 1 : bitCount == 8 ? 255 : RGB(255, 255, 255);
  const uint32_t block = bitCount == 1 ? 0 : bitCount == 8 ? 100 : RGB(60, 120, 200);
  return MakePage(kSceneWidth, kSceneHeight, bitCount, table, [&](int x, int y) -> uint32_t {
    // Tested first, so the block hides the text beneath it.
    if (x >= 120 && x < 180 && y >= 88 && y < 132) return block;
    // Bands of 5 rows repeat every 12: rows 20 to 24 are text, 25 to 31 are blank.
    const bool textRow = y >= 20 && y < 140 && (y - 20) % 12 < 5;
    // Stepping x by one adds 7 to the sum, so each gap is one pixel wide. In row 20, x = 13 gives
    // 111 % 37 = 0 and stays white.
    const bool word = x >= 10 && x < 190 && (x * 7 + y) % 37 > 5;
    return textRow && word ? 0 : white;
  });
}

// The four lines pass 0 to 3 as their last argument, each with a different width.
void WriteSceneFile(const std::string& path) {
  WriteAnnotationFile(
      path, {Mark(CRect(10, 18, 110, 28), RGB(255, 255, 0)), Mark(CRect(130, 60, 180, 75), RGB(255, 255, 255)),
             Line(CRect(10, 142, 190, 142), 2, RGB(220, 0, 0), 0), Line(CRect(20, 40, 100, 100), 6, RGB(0, 150, 0), 1),
             Line(CRect(190, 10, 120, 60), 4, RGB(0, 0, 230), 2), Line(CRect(30, 125, 170, 85), 9, RGB(200, 0, 200), 3),
             Zigzag(), Picture4x3(), Seal(), EmptyNote(CRect(150, 20, 190, 45), RGB(160, 230, 250))});
}

}  // namespace uao::rir::testing
