#include "apps/demo/sample_annotations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "host_bindings/image.h"
#include "platform/afx/dc.h"

namespace uao::demo {
namespace {

// DIB headers give resolution in pixels per metre: 300 / 0.0254 = 11811.02, cut to a whole number.
constexpr DWORD kDotsPerMetre = 11811;  // 300 dpi

// A negative height asks GDI for the character height without internal leading, so callers pass
// -42 for 42-pixel letters. The struct starts zeroed and the copy stops one byte short, so the
// face name keeps its terminator however long it is.
LOGFONTA Font(int height, int weight, BYTE italic, const char* face) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfItalic = italic;
  font.lfCharSet = 1;
  font.lfQuality = 2;
  std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
  return font;
}

// Sets the right and bottom of rc to the text's extent in page pixels, as placing the
// annotation in a viewer does.
void FitToText(CDC& dc, const LOGFONTA& description, const CString& text, RECT& rc) {
  CFont font;
  font.CreateFontIndirect(&description);
  CFont* previous = dc.SelectObject(&font);
  // DT_CALCRECT draws nothing and only moves the right and bottom edges, so rc may come in empty
  // as long as its left and top are set. DT_NOPREFIX keeps an ampersand as a character.
  dc.DrawText(text, &rc, DT_CALCRECT | DT_NOPREFIX);
  // The font must leave the device context before its destructor deletes it.
  dc.SelectObject(previous);
}

// A picture made pixel by pixel; the caller owns the packed DIB handed back.
template <typename Colour>
HGLOBAL Picture(int bitCount, int width, int height, Colour colour) {
  // The colour callback gets x from the left and y from the top. It must return grey for 8-bit
  // pictures, where only the red part is stored. This writes 8 and 24 bits per pixel.
  Vemo image;
  if (!image.CreateImage(bitCount, width, height, 0, nullptr, kDotsPerMetre, kDotsPerMetre, 15, 0, 0)) {
    throw std::runtime_error("cannot make a stamp picture");
  }
  const BITMAPINFO* info = image.GetBI();
  const int bytes = bitCount / 8;
  // Rows are padded to four bytes: 240 pixels at 24 bits are 5760 bits, giving 720 bytes.
  const size_t stride = (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
  // Pixels follow the header and, at 8 bits, a colour table of 256 four-byte entries.
  uint8_t* pixels = reinterpret_cast<uint8_t*>(image.GetBI()) + info->bmiHeader.biSize +
                    (bitCount <= 8 ? (size_t{1} << bitCount) * sizeof(RGBQUAD) : 0);
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom-up, so y = 0 lands in the last row of the block.
    uint8_t* row = pixels + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const COLORREF c = colour(x, y);
      if (bytes == 1) {
        row[x] = GetRValue(c);
      } else {
        uint8_t* pixel = row + size_t{3} * static_cast<size_t>(x);
        // A 24-bit DIB stores blue first, the reverse of COLORREF's byte order.
        pixel[0] = GetBValue(c);
        pixel[1] = GetGValue(c);
        pixel[2] = GetRValue(c);
      }
    }
  }
  return image.Detach();
}

// Expects t from 0 to 1 and ends within a byte; Blend(60, 150, 0.5) gives 105.
uint8_t Blend(int from, int to, double t) { return static_cast<uint8_t>(std::lround(from + (to - from) * t)); }

// A company logo: a blue band fading to teal with a white disc and three bars.
HGLOBAL LogoPicture() {
  constexpr int kWidth = 240, kHeight = 96;
  return Picture(24, kWidth, kHeight, [](int x, int y) -> COLORREF {
    const double t = static_cast<double>(x) / kWidth;
    const double dx = x - 48.0, dy = y - 48.0;
    if (dx * dx + dy * dy <= 30.0 * 30.0) return RGB(255, 255, 255);
    // The remainder test leaves rows 14-27, 42-55 and 70-83, which are the three bars.
    if (x >= 100 && x < 220 && (y % 28) >= 14 && y > 10 && y < 86) return RGB(255, 255, 255);
    return RGB(Blend(20, 0, t), Blend(60, 150, t), Blend(160, 140, t));
  });
}

// Picture, mask and the rectangle on the page share this side, so the seal is placed at one page
// pixel per picture pixel.
constexpr int kSealSide = 400;

// The seal's ink: a red ring with a five-pointed star inside.
bool InSeal(double x, double y, double* edge) {
  // Returns whether the point is inked and sets edge to its distance from the nearest ring rim, or
  // along the radius to the star's outline. Outside the shape edge is negative, so callers look at
  // the result first.
  const double dx = x - kSealSide / 2.0, dy = y - kSealSide / 2.0;
  const double r = std::sqrt(dx * dx + dy * dy);
  if (r >= 158 && r <= 194) {
    *edge = std::min(r - 158, 194 - r);
    return true;
  }
  // A star's outline in polar form: its radius swings between the tips and the notches.
  const double angle = std::atan2(dy, dx) + std::numbers::pi / 2;
  const double phase = std::fmod(std::fabs(angle) * 5 / (2 * std::numbers::pi), 1.0);
  // Phase runs from 0 to 1 over each 72 degrees. At 0 the limit is 130, a tip; at 0.5 it is 55, a
  // notch. The tips thus stop short of the ring at 158.
  const double limit = 55 + 75 * std::fabs(1 - 2 * phase);
  *edge = limit - r;
  return r <= limit;
}

HGLOBAL SealPicture() {
  return Picture(24, kSealSide, kSealSide, [](int x, int y) -> COLORREF {
    double edge = 0;
    return InSeal(x, y, &edge) ? RGB(200, 24, 32) : RGB(255, 235, 235);
  });
}

// Black where the seal's ink covers the page, white where the page shows through, with a
// soft edge of two pixels.
HGLOBAL SealMask() {
  return Picture(8, kSealSide, kSealSide, [](int x, int y) -> COLORREF {
    double edge = 0;
    if (!InSeal(x, y, &edge)) return RGB(255, 255, 255);
    // An edge of 0 gives 255, 1 gives 127, and 2 gives -1, which is clamped to 0. The clamp must
    // come before the cast, since converting a negative double to a byte is undefined.
    const auto level = static_cast<uint8_t>(std::clamp(255.0 - edge * 128.0, 0.0, 255.0));
    return RGB(level, level, level);
  });
}

// Yields 241 points over five turns, both ends included. The loops' half height shrinks from 60 to
// 30 while their centre sinks by 30.
std::vector<CPoint> SignaturePoints() {
  std::vector<CPoint> points;
  // Loops along a line, fading out to the right, as a quick hand signs.
  for (int i = 0; i <= 240; ++i) {
    const double t = i / 240.0;
    const double turn = 2 * std::numbers::pi * 5 * t;
    const double x = 700 * t + 45 * std::cos(turn);
    const double y = 90 - 60 * std::sin(turn) * (1 - 0.5 * t) + 30 * t;
    points.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  }
  return points;
}

CUAOStroke* Signature(int left, int top) {
  auto* stroke = new CUAOStroke;
  stroke->iPenWidth = 6;
  stroke->crColor = RGB(20, 40, 140);
  const std::vector<CPoint> points = SignaturePoints();
  int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  for (const CPoint& p : points) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  // Points keep half the pen inside the rectangle, as a capture leaves them.
  const int h = stroke->iPenWidth / 2;
  // Points are relative to the rectangle's corner: the leftmost has x = 3 and the rightmost lies 3
  // short of the right edge with a pen of 6.
  for (const CPoint& p : points) stroke->arrPoint.Add(CPoint(p.x - minX + h, p.y - minY + h));
  stroke->rcPos = CRect(left, top, left + maxX - minX + 2 * h, top + maxY - minY + 2 * h);
  return stroke;
}

// The rectangle carries two end points rather than a normalised box, so right may be less than
// left, as in the arrow from 1790 back to 1590. Normalising it would change the line.
CUAOLine* Line(CRect ends, int width, COLORREF colour, int arrowStyle) {
  auto* line = new CUAOLine;
  line->rcPos = ends;
  line->iPenWidth = width;
  line->crColor = colour;
  line->iArrowStyle = arrowStyle;
  return line;
}

}  // namespace

void AddSampleAnnotations(CUAODoc& doc) {
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) throw std::runtime_error("cannot make a device context");

  auto* mark = new CUAOMark;
  mark->rcPos = CRect(230, 784, 1006, 846);
  doc.AddRir(mark);

  // A highlight over a sentence of the last paragraph, and a bookmark in the margin beside the
  // "Orders" heading. Both point into a text viewer and draw nothing themselves; rir shows them
  // as tints of their colours.
  auto* highlight = new CUAOTextHighlight;
  highlight->rcPos = CRect(1492, 1062, 2244, 1120);
  highlight->crColor = RGB(150, 255, 150);
  doc.AddRir(highlight);
  auto* bookmark = new CUAOBookMark;
  bookmark->rcPos = CRect(160, 1815, 220, 1895);
  bookmark->crColor = RGB(255, 150, 0);
  doc.AddRir(bookmark);

  auto* logo = new CUAOBmpStamp;
  logo->hDib = LogoPicture();
  logo->rcPos = CRect(1884, 70, 2244, 214);
  logo->strName = "logo";
  doc.AddRir(logo);

  CString noteText = "Check freight against\r\nthe carrier's invoices\r\nbefore the board meets.";
  LOGFONTA noteFont = Font(-42, FW_NORMAL, 0, "Arial");
  auto* note = new CUAOSticker(noteText, noteFont);
  note->crColor = RGB(255, 240, 120);
  note->crTextColor = RGB(120, 40, 0);
  note->rcPos = CRect(1900, 1640, 1900, 1640);
  note->AdjustRect(&dc);
  doc.AddRir(note);
  doc.AddRir(Line(CRect(1785, 1562, 1890, 1680), 6, RGB(200, 90, 0), 2));

  doc.AddRir(Line(CRect(236, 1750, 1776, 1750), 5, RGB(220, 0, 0), 0));

  LOGFONTA handwriting = Font(-58, FW_BOLD, 1, "Arial");
  auto* remark = new CUAOText(&handwriting, RGB(0, 60, 200));
  CString remarkText = "Best month\r\nsince 2019!";
  remark->SetText(remarkText);
  remark->rcPos = CRect(1800, 2150, 1800, 2150);
  FitToText(dc, remark->lfFont, remarkText, remark->rcPos);
  doc.AddRir(remark);
  doc.AddRir(Line(CRect(1790, 2190, 1590, 2050), 8, RGB(0, 60, 200), 1));
  doc.AddRir(Line(CRect(396, 2570, 1571, 2570), 4, RGB(0, 140, 60), 3));

  doc.AddRir(Signature(1500, 2960));

  LOGFONTA stampFont = Font(-90, FW_BOLD, 0, "Arial");
  CString stampTemplate = "APPROVED %d";
  auto* approved = new CUAOTextStamp(&stampFont, &stampTemplate, RGB(210, 20, 30), 0x00008080);
  approved->FormatText(0);
  approved->rcPos = CRect(236, 3000, 236, 3000);
  FitToText(dc, approved->lfFont, approved->strText, approved->rcPos);
  doc.AddRir(approved);

  auto* seal = new CUAOBmpStampWithMask;
  seal->hImage = SealPicture();
  seal->hMask = SealMask();
  // Beside the chart, clear of the body text.
  seal->rcPos = CRect(1840, 2440, 1840 + kSealSide, 2440 + kSealSide);
  seal->strName = "seal";
  doc.AddRir(seal);
}

}  // namespace uao::demo
