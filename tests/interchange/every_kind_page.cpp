/*
 * Builds fixed test data: a blank page and a set of annotations drawn from each of the annotation
 * classes included below. EveryKind makes the annotations one by one and returns them in reverse,
 * so the last one built comes first. The caller owns them, and Pointers gives a plain view of the
 * same objects in the same order. Both picture stamps get their bitmaps from one small raster.
 */
#include "tests/interchange/every_kind_page.h"

#include <cstring>

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "interchange/pictures.h"

namespace uao::interchange::testing {
namespace {

// A 4 × 3 picture: red, green, blue and white columns.
Raster Picture() {
  // Samples run row by row from the top, three bytes a pixel in the order red, green, blue: 4 × 3
  // × 3 = 36 bytes.
  Raster r;
  r.width = 4;
  r.height = 3;
  const uint8_t columns[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int y = 0; y < r.height; ++y) {
    for (const auto& c : columns) r.samples.insert(r.samples.end(), c, c + 3);
  }
  return r;
}

void Font(LOGFONTA& font, int height) {
  MakeDefaultLogFont(&font);
  // Set after the defaults so that they do not replace it. The minus sign makes it a character
  // height.
  font.lfHeight = -height;
}

}  // namespace

PageImage WhitePage() { return std::move(PageImage::Blank(kPageWidth, kPageHeight, 24, kPageDpi)).Value(); }

std::vector<std::unique_ptr<CUAO>> EveryKind() {
  std::vector<std::unique_ptr<CUAO>> tailFirst;

  auto mark = std::make_unique<CUAOMark>();
  mark->rcPos = RECT{20, 20, 120, 60};
  // Colours are COLORREFs, 0x00BBGGRR, so this is yellow.
  mark->crColor = 0x0000FFFF;
  tailFirst.push_back(std::move(mark));

  auto highlight = std::make_unique<CUAOTextHighlight>();
  highlight->rcPos = RECT{20, 80, 140, 100};
  highlight->crColor = 0x0000FF00;
  tailFirst.push_back(std::move(highlight));

  auto bookmark = std::make_unique<CUAOBookMark>();
  bookmark->rcPos = RECT{160, 80, 180, 100};
  bookmark->crColor = 0x00FF0000;
  tailFirst.push_back(std::move(bookmark));

  auto note = std::make_unique<CUAOSticker>();
  // Only the corner is given: width and height start at 0.
  note->rcPos = RECT{200, 20, 200, 20};
  note->strText = "Check this\r\nand that";
  note->crColor = 0x0080FFFF;
  note->crTextColor = 0x00800000;
  Font(note->lfFont, 16);
  tailFirst.push_back(std::move(note));

  auto text = std::make_unique<CUAOText>();
  text->rcPos = RECT{380, 20, 380, 20};
  text->strText = "Free text";
  text->crTextColor = 0x000000C0;
  Font(text->lfFont, 20);
  tailFirst.push_back(std::move(text));

  // Left and top are one end, right and bottom the other. The second line rises from (250, 200) to
  // (400, 140), and sorting its sides would turn it into a falling one.
  const RECT lineEnds[] = {{30, 150, 200, 220}, {250, 200, 400, 140}, {450, 150, 560, 150}};
  for (int style = 1; style <= 3; ++style) {
    auto line = std::make_unique<CUAOLine>();
    line->rcPos = lineEnds[style - 1];
    line->iPenWidth = 2 + style;
    line->crColor = 0x00C00000;
    line->iArrowStyle = style;
    tailFirst.push_back(std::move(line));
  }

  auto stroke = std::make_unique<CUAOStroke>();
  stroke->rcPos = RECT{40, 260, 200, 340};
  stroke->iPenWidth = 3;
  stroke->crColor = 0x00008000;
  // Points are offsets from the corner of rcPos: the first lies at (42, 262) on the page.
  for (const POINT p : {POINT{2, 2}, POINT{40, 70}, POINT{80, 10}, POINT{120, 70}, POINT{157, 40}}) {
    stroke->arrPoint.Add(CPoint(p.x, p.y));
  }
  tailFirst.push_back(std::move(stroke));

  auto stamp = std::make_unique<CUAOTextStamp>();
  stamp->rcPos = RECT{240, 270, 240, 270};
  stamp->strRawText = "SEEN %d";
  // Set directly, not formatted from the template, so the date does not depend on the day of the
  // run.
  stamp->strText = "SEEN 1/2/2027";
  stamp->crTextColor = 0x000000FF;
  Font(stamp->lfFont, 24);
  tailFirst.push_back(std::move(stamp));

  auto bitmap = std::make_unique<CUAOBmpStamp>();
  bitmap->rcPos = RECT{420, 260, 500, 320};
  bitmap->strName = "columns";
  bitmap->hDib = SamplesToDib(Picture());
  tailFirst.push_back(std::move(bitmap));

  auto masked = std::make_unique<CUAOBmpStampWithMask>();
  masked->rcPos = RECT{420, 350, 580, 430};
  masked->strName = "seal";
  Raster maskedPicture = Picture();
  // The left half shows the page, the right half the picture.
  maskedPicture.alpha = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  // Picture and mask come from the same raster, whose alpha has one value a pixel, 12 in all.
  masked->hImage = SamplesToDib(maskedPicture);
  masked->hMask = AlphaToMaskDib(maskedPicture);
  tailFirst.push_back(std::move(masked));

  // Move iterators are needed because a unique_ptr cannot be copied.
  return {std::make_move_iterator(tailFirst.rbegin()), std::make_move_iterator(tailFirst.rend())};
}

// The pointers own nothing and hold only while the annotations live.
std::vector<CUAO*> Pointers(const std::vector<std::unique_ptr<CUAO>>& annotations) {
  std::vector<CUAO*> out;
  out.reserve(annotations.size());
  for (const auto& a : annotations) out.push_back(a.get());
  return out;
}

}  // namespace uao::interchange::testing
