// What the annotation benchmarks share: A4 pages at 300 dpi with lines of text-like ink, a
// device context over a true-colour copy for Draw, and every kind of annotation at a typical
// size, described once so that the cairo and pixman peers draw exactly the same geometry.
#pragma once

#include <cairo.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "annotations/base.h"
#include "host_bindings/image.h"
#include "page/view_device.h"
#include "platform/afx/dc.h"

namespace uao::bench {

constexpr int kPageWidth = 2480;
constexpr int kPageHeight = 3508;

// A page image of 1, 8 (grey) or 24 bits with rows of word-like black ink.
std::unique_ptr<Vemo> MakePage(int bitCount);

// A true-colour DIB of the page with a memory context over it, for Draw.
class DrawTarget {
 public:
  explicit DrawTarget(Vemo& page);
  ~DrawTarget();
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

 private:
  ViewDevice device_;

 public:
  CDC& dc = device_.dc;
};

enum class Kind { kMark, kSticker, kText, kLine, kStroke, kTextStamp, kBmpStamp, kMaskedStamp };
inline constexpr std::array<Kind, 8> kKinds = {Kind::kMark,   Kind::kSticker,   Kind::kText,     Kind::kLine,
                                               Kind::kStroke, Kind::kTextStamp, Kind::kBmpStamp, Kind::kMaskedStamp};
const char* KindName(Kind kind);

// The geometry and colours of one annotation, in page pixels.
struct Shape {
  Kind kind = Kind::kMark;
  RECT rc{};  // as the annotation's rcPos, fitted to its text for the text kinds
  COLORREF colour = 0;
  COLORREF textColour = 0;
  int penWidth = 0;
  std::vector<std::string> lines{};  // text, one entry a line
  int fontPixels = 0;                // em height of the text
  bool bold = false;
  bool italic = false;
  std::vector<POINT> points{};  // stroke points on the page; line: start, end, then each head's three corners
  // Stamps: the picture (24-bit rows, top row first, 0x00RRGGBB) and the masked stamp's grey
  // mask, kept beside the annotation's own blocks for the peers.
  int pictureWidth = 0;
  int pictureHeight = 0;
  std::vector<uint32_t> picture{};
  std::vector<uint8_t> mask{};
};

// An annotation of the kind with its top-left corner at (x, y), scaled by `scale` (1 is the
// typical size), and its shape for the peers.
struct Placed {
  std::unique_ptr<CUAO> annotation;
  Shape shape;
};
Placed Place(Kind kind, int x, int y, double scale = 1.0);

// A masked stamp of width x height at (x, y).
Placed PlaceMaskedStamp(int x, int y, int width, int height);

// A hundred annotations of every kind at their typical sizes spread over the page, newest
// first as a list holds them.
std::vector<Placed> HundredMixed();

}  // namespace uao::bench
