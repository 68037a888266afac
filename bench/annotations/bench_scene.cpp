/*
 * Builds the pages and annotations the benchmarks work on, and pairs each annotation with a Shape
 * holding the same rectangle, colours, text and points for the peers. Place picks a builder by
 * kind; the builder fills the annotation, copies any measured rectangle back into the Shape and
 * returns both as a Placed. HundredMixed draws positions from a fixed seed, so repeated runs get
 * the same list. The builders that measure text share one static device context, so they must not
 * run on two threads at once.
 */
#include "bench/annotations/bench_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "host_bindings/support.h"
#include "platform/afx/gdi_object.h"

namespace uao::bench {
namespace {

// 300 dots an inch divided by 0.0254 metres gives 11811.02, cut to the whole number a DIB header
// holds.
constexpr DWORD kDotsPerMetre = 11811;

// The negative height asks GDI for an em height rather than a cell height, which is what
// Shape::fontPixels records and cairo's font size means.
LOGFONTA Font(int pixels, bool bold, bool italic) {
  LOGFONTA font{};
  font.lfHeight = -pixels;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = italic ? 1 : 0;
  font.lfQuality = NONANTIALIASED_QUALITY;
  std::strcpy(font.lfFaceName, "Arial");
  return font;
}

// Measures on the screen's scale, one logical unit a page pixel, as placing does.
CDC& ScratchDC() {
  static CDC dc;
  // Created at first use and kept until exit. If creation fails the handle stays null, so the next
  // call tries again.
  if (dc.m_hDC == nullptr && !dc.CreateCompatibleDC(nullptr)) throw std::runtime_error("no device context");
  return dc;
}

// The caller sets the top-left corner of rc; DT_CALCRECT draws nothing and only moves the right
// and bottom edges to enclose the text. DT_NOPREFIX keeps an ampersand as a character, so it
// counts in the width.
void FitToText(const LOGFONTA& description, const CString& text, RECT& rc) {
  CFont font;
  font.CreateFontIndirect(&description);
  CFont* previous = ScratchDC().SelectObject(&font);
  ScratchDC().DrawText(text, &rc, DT_CALCRECT | DT_NOPREFIX);
  // The font must be out of the context before its destructor deletes it, as GDI does not allow
  // deleting a selected object.
  ScratchDC().SelectObject(previous);
}

CString Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return CString(text.c_str());
}

// A packed DIB of 24-bit rows from 0x00RRGGBB pixels, top row first.
HGLOBAL PictureBlock(int width, int height, const std::vector<uint32_t>& pixels) {
  Vemo image;
  if (!image.CreateImage(24, width, height, 0, nullptr, kDotsPerMetre, kDotsPerMetre, 15, 0, 0)) {
    throw std::runtime_error("cannot make a picture");
  }
  // DIB rows are padded to four bytes: a width of 5 needs 15 bytes and takes 16.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  // A 24-bit DIB has no colour table here, so the pixels start right after the header.
  uint8_t* bits = reinterpret_cast<uint8_t*>(image.GetBI()) + sizeof(BITMAPINFOHEADER);
  for (int y = 0; y < height; ++y) {
    // The DIB is stored bottom row first, so source row 0 goes into the last row of the block.
    uint8_t* row = bits + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      uint8_t* pixel = row + size_t{3} * static_cast<size_t>(x);
      // DIB pixels are in blue, green, red order, so the low byte of 0x00RRGGBB goes first.
      pixel[0] = static_cast<uint8_t>(p);
      pixel[1] = static_cast<uint8_t>(p >> 8);
      pixel[2] = static_cast<uint8_t>(p >> 16);
    }
  }
  return image.Detach();
}

HGLOBAL MaskBlock(int width, int height, const std::vector<uint8_t>& levels) {
  Vemo image;
  if (!image.CreateImage(8, width, height, 0, nullptr, kDotsPerMetre, kDotsPerMetre, 15, 0, 0)) {
    throw std::runtime_error("cannot make a mask");
  }
  const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
  // An 8-bit image has 256 palette entries between header and pixels; leaving them out of the
  // offset would overwrite the palette with mask rows.
  uint8_t* bits = reinterpret_cast<uint8_t*>(image.GetBI()) + sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
  for (int y = 0; y < height; ++y) {
    std::memcpy(bits + static_cast<size_t>(height - 1 - y) * stride, &levels[static_cast<size_t>(y) * width],
                static_cast<size_t>(width));
  }
  return image.Detach();
}

// The unit vector (ux, uy) points from the tip back along the shaft. Both rear corners lie length
// back and length to one side, which makes a right angle at the tip: tip (100, 100), direction
// (-1, 0) and length 8 give (92, 92) and (92, 108).
std::array<POINT, 3> Head(POINT tip, double ux, double uy, int length) {
  // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3, and heads pointing opposite
  // ways mirror each other.
  auto n = [](double v) { return static_cast<LONG>(v >= 0 ? v + 0.5 : v - 0.5); };
  const double l = length;
  return {{tip,
           {tip.x + n(l * ux - l * uy), tip.y + n(l * ux + l * uy)},
           {tip.x + n(l * ux + l * uy), tip.y + n(l * uy - l * ux)}}};
}

Placed Mark(int x, int y, double s) {
  auto mark = std::make_unique<CUAOMark>();
  mark->rcPos = {x, y, x + static_cast<int>(1200 * s), y + static_cast<int>(60 * s)};
  // The colour is read from the new annotation, so the peer follows whatever default its
  // constructor sets.
  Shape shape{.kind = Kind::kMark, .rc = mark->rcPos, .colour = mark->crColor};
  return {std::move(mark), shape};
}

Placed Sticker(int x, int y, double s) {
  Shape shape{.kind = Kind::kSticker,
              .colour = RGB(255, 240, 120),
              .textColour = RGB(120, 40, 0),
              .penWidth = 1,
              .lines = {"Check freight against", "the carrier's invoices", "before the board meets."},
              .fontPixels = static_cast<int>(42 * s)};
  CString text = Joined(shape.lines);
  LOGFONTA font = Font(shape.fontPixels, false, false);
  auto note = std::make_unique<CUAOSticker>(text, font);
  note->crColor = shape.colour;
  note->crTextColor = shape.textColour;
  // The note starts as an empty rectangle at its corner. AdjustRect does the sizing, so the shape
  // may copy rcPos only after that call.
  note->rcPos = {x, y, x, y};
  note->AdjustRect(&ScratchDC());
  shape.rc = note->rcPos;
  return {std::move(note), shape};
}

Placed Text(int x, int y, double s) {
  Shape shape{.kind = Kind::kText,
              .rc = {x, y, x, y},
              .textColour = RGB(0, 60, 200),
              .lines = {"Best month", "since 2019!"},
              .fontPixels = static_cast<int>(58 * s),
              .bold = true,
              .italic = true};
  LOGFONTA font = Font(shape.fontPixels, true, true);
  auto text = std::make_unique<CUAOText>(&font, shape.textColour);
  CString words = Joined(shape.lines);
  text->SetText(words);
  // Measured with the very font given to the annotation, so rcPos and the peer's rectangle agree.
  FitToText(font, words, shape.rc);
  text->rcPos = shape.rc;
  return {std::move(text), shape};
}

Placed Line(int x, int y, double s) {
  const POINT start{x, y};
  const POINT end{x + static_cast<int>(1200 * s), y + static_cast<int>(600 * s)};
  // At scale 1 the pen is 8 wide; at 0.1 the product rounds to 1 and is raised to 2.
  const int width = std::max(2, static_cast<int>(std::lround(8 * s)));
  auto line = std::make_unique<CUAOLine>();
  line->rcPos = {start.x, start.y, end.x, end.y};
  line->iPenWidth = width;
  line->crColor = RGB(0, 140, 60);
  line->iArrowStyle = 3;
  // The scale must leave a length above zero, because both head directions divide by it.
  const double dx = end.x - start.x, dy = end.y - start.y, length = std::sqrt(dx * dx + dy * dy);
  const int head = width > 3 ? width : 4;
  Shape shape{
      .kind = Kind::kLine, .rc = line->rcPos, .colour = line->crColor, .penWidth = width, .points = {start, end}};
  // Each direction points from its tip into the line, hence the minus signs at the end point. At
  // scale 1 the head length is 8 and the corners lie at (-4, -11) and (-11, 4) from the end.
  for (POINT p : Head(end, -dx / length, -dy / length, head)) shape.points.push_back(p);
  for (POINT p : Head(start, dx / length, dy / length, head)) shape.points.push_back(p);
  return {std::move(line), shape};
}

// A pen stroke of five loops drifting to the right, sampled at 241 points. The annotation stores
// its points relative to its rectangle's corner, while the shape stores them on the page.
Placed Stroke(int x, int y, double s) {
  auto stroke = std::make_unique<CUAOStroke>();
  stroke->iPenWidth = 6;
  stroke->crColor = RGB(20, 40, 140);
  Shape shape{.kind = Kind::kStroke, .colour = stroke->crColor, .penWidth = 6};
  // Half the pen width is added to each point and again to the far edges, so the rectangle
  // encloses the ink and not just the centre line. At scale 1 the last point has x 793 and the
  // rectangle is 796 wide.
  const int h = stroke->iPenWidth / 2;
  int right = 0, bottom = 0;
  for (int i = 0; i <= 240; ++i) {
    const double t = i / 240.0;
    const double turn = 2 * std::numbers::pi * 5 * t;
    const auto px = static_cast<int>(std::lround(s * (45 + 700 * t + 45 * std::cos(turn)))) + h;
    const auto py = static_cast<int>(std::lround(s * (65 + 60 - 60 * std::sin(turn) * (1 - 0.5 * t) + 30 * t))) + h;
    stroke->arrPoint.Add(CPoint(px, py));
    shape.points.push_back({x + px, y + py});
    right = std::max(right, px + h);
    bottom = std::max(bottom, py + h);
  }
  stroke->rcPos = {x, y, x + right, y + bottom};
  shape.rc = stroke->rcPos;
  return {std::move(stroke), shape};
}

Placed TextStamp(int x, int y, double s) {
  Shape shape{.kind = Kind::kTextStamp,
              .rc = {x, y, x, y},
              .textColour = RGB(210, 20, 30),
              .lines = {"APPROVED 12/23/2026"},
              .fontPixels = static_cast<int>(90 * s),
              .bold = true};
  LOGFONTA font = Font(shape.fontPixels, true, false);
  CString text = Joined(shape.lines);
  auto stamp = std::make_unique<CUAOTextStamp>(&font, &text, shape.textColour, 0x00008080);
  stamp->FormatText(0);
  stamp->rcPos = shape.rc;
  // Measured from strText after FormatText, so the rectangle fits the text the stamp holds by
  // then.
  FitToText(font, stamp->strText, stamp->rcPos);
  shape.rc = stamp->rcPos;
  return {std::move(stamp), shape};
}

Placed BmpStamp(int x, int y, double s) {
  Shape shape{.kind = Kind::kBmpStamp};
  shape.pictureWidth = 240;
  shape.pictureHeight = 96;
  for (int py = 0; py < 96; ++py)
    for (int px = 0; px < 240; ++px) {
      const double dx = px - 48.0, dy = py - 48.0;
      // A white disc of radius 30 about (48, 48), and three white bars in rows 14 to 27, 42 to 55
      // and 70 to 83.
      const bool white = dx * dx + dy * dy <= 900 || (px >= 100 && px < 220 && py % 28 >= 14 && py > 10 && py < 86);
      // The ground is a gradient: green climbs from 60 at the left edge to 149 at the right, with
      // red and blue constant.
      shape.picture.push_back(white ? 0xFFFFFF : (20u << 16) | static_cast<uint32_t>(60 + px * 90 / 240) << 8 | 160u);
    }
  auto stamp = std::make_unique<CUAOBmpStamp>();
  stamp->hDib = PictureBlock(240, 96, shape.picture);
  // At scale 1 the 240 x 96 picture covers 480 x 192 page pixels, so drawing it includes
  // stretching by two.
  stamp->rcPos = {x, y, x + static_cast<int>(480 * s), y + static_cast<int>(192 * s)};
  shape.rc = stamp->rcPos;
  return {std::move(stamp), shape};
}

}  // namespace

std::unique_ptr<Vemo> MakePage(int bitCount) {
  auto page = std::make_unique<Vemo>();
  if (!page->CreateImage(bitCount, kPageWidth, kPageHeight, 0, nullptr, kDotsPerMetre, kDotsPerMetre, 15, 0, 0)) {
    throw std::runtime_error("cannot make the page");
  }
  const BITMAPINFOHEADER& header = page->GetBI()->bmiHeader;
  // The table takes 8 bytes at 1 bit and 1024 at 8 bits; 24-bit pixels follow the header directly.
  const size_t table = bitCount <= 8 ? (size_t{1} << bitCount) * sizeof(RGBQUAD) : 0;
  uint8_t* bits = reinterpret_cast<uint8_t*>(page->GetBI()) + header.biSize + table;
  // Rows are rounded up to 32 bits: 2480 one-bit pixels need 310 bytes and take 312.
  const size_t stride = (static_cast<size_t>(kPageWidth) * bitCount + 31) / 32 * 4;
  // Bits of ones are white in all three: the last entry of the two-level and grey tables.
  std::memset(bits, 0xFF, stride * kPageHeight);
  // Lines of 42-pixel "words" in rows 30 pixels high, 58 apart, between 2 cm margins.
  for (int y = 236; y < kPageHeight - 236; ++y) {
    if ((y - 236) % 58 >= 30) continue;
    uint8_t* row = bits + static_cast<size_t>(kPageHeight - 1 - y) * stride;
    for (int x = 236; x < kPageWidth - 236; ++x) {
      if ((x - 236) % 50 >= 42) continue;
      if (bitCount == 1) {
        // The leftmost pixel is the highest bit of its byte, so x = 10 clears 0x20 in byte 1 and
        // leaves its neighbours white.
        row[x / 8] = static_cast<uint8_t>(row[x / 8] & ~(0x80 >> (x % 8)));
      } else {
        std::memset(row + static_cast<size_t>(x) * (bitCount / 8), 0, bitCount / 8);
      }
    }
  }
  return page;
}

DrawTarget::DrawTarget(Vemo& page) : device_(SIZE{kPageWidth, kPageHeight}) {
  if (!device_.IsReady()) throw std::runtime_error("cannot make the draw target");
  // Copied pixel for pixel at the page's own size, so later drawing through dc starts from the
  // page's content.
  StretchDibBlt(dc.m_hDC, 0, 0, kPageWidth, kPageHeight, page.GetHandle(), 0, 0, kPageWidth, kPageHeight, SRCCOPY);
}

DrawTarget::~DrawTarget() = default;

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kMark:
      return "Mark";
    case Kind::kSticker:
      return "Sticker";
    case Kind::kText:
      return "Text";
    case Kind::kLine:
      return "Line";
    case Kind::kStroke:
      return "Stroke";
    case Kind::kTextStamp:
      return "TextStamp";
    case Kind::kBmpStamp:
      return "BmpStamp";
    case Kind::kMaskedStamp:
      return "MaskedStamp";
  }
  // Reached only by a value outside the enum. Without a default label, compilers that check enum
  // switches can point out a kind that has no name yet.
  return "?";
}

// The picture has exactly the size of the rectangle, and CairoShape::Mask relies on this because
// it composes without scaling.
Placed PlaceMaskedStamp(int x, int y, int width, int height) {
  Shape shape{.kind = Kind::kMaskedStamp, .rc = {x, y, x + width, y + height}};
  shape.pictureWidth = width;
  shape.pictureHeight = height;
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      const double dx = (px - width / 2.0) / (width / 2.0), dy = (py - height / 2.0) / (height / 2.0);
      const double r = std::sqrt(dx * dx + dy * dy);
      shape.picture.push_back(r < 0.6 ? 0xC81820u : 0xFFEBEBu);
      // Zero lets the picture show: a red disc within 0.6 of the half-size and a pale ring from
      // 0.8 to 0.97. On a 400-pixel row through the centre, x = 380 gives 0.9 and shows, while x =
      // 340 gives 0.7 and does not.
      shape.mask.push_back(r < 0.6 || (r > 0.8 && r < 0.97) ? 0 : 255);
    }
  auto stamp = std::make_unique<CUAOBmpStampWithMask>();
  stamp->hImage = PictureBlock(width, height, shape.picture);
  stamp->hMask = MaskBlock(width, height, shape.mask);
  stamp->rcPos = shape.rc;
  return {std::move(stamp), shape};
}

Placed Place(Kind kind, int x, int y, double scale) {
  switch (kind) {
    case Kind::kMark:
      return Mark(x, y, scale);
    case Kind::kSticker:
      return Sticker(x, y, scale);
    case Kind::kText:
      return Text(x, y, scale);
    case Kind::kLine:
      return Line(x, y, scale);
    case Kind::kStroke:
      return Stroke(x, y, scale);
    case Kind::kTextStamp:
      return TextStamp(x, y, scale);
    case Kind::kBmpStamp:
      return BmpStamp(x, y, scale);
    case Kind::kMaskedStamp: {
      const int side = static_cast<int>(400 * scale);
      return PlaceMaskedStamp(x, y, side, side);
    }
  }
  throw std::logic_error("unknown kind");
}

std::vector<Placed> HundredMixed() {
  std::vector<Placed> list;
  // Every kind in turn at its typical size, at places spread over the page that keep the
  // largest (the line, 1200 x 600) inside it.
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    // Unsigned arithmetic wraps, which gives the generator its modulus of 2^32. The low bits of
    // such a generator repeat quickly, so the next line drops eight of them.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (int i = 0; i < 100; ++i) {
    // x ends at 1179 at most and y at 2807, so a 1200 x 600 line stops at 2379 and 3407, inside
    // the page.
    const int x = 100 + next(kPageWidth - 1400);
    const int y = 100 + next(kPageHeight - 800);
    list.push_back(Place(kKinds[static_cast<size_t>(i) % kKinds.size()], x, y));
  }
  // Puts the last one made in front. Walking the list from the back therefore burns in the order
  // of creation.
  std::reverse(list.begin(), list.end());
  return list;
}

}  // namespace uao::bench
