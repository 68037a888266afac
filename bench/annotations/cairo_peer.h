// The peers: cairo drawing each annotation's shape as its Draw and DrawToMask show it, and
// pixman composing the masked stamp, on surfaces of their own.
#pragma once

#include <cairo.h>
#include <pixman.h>

#include "bench/annotations/bench_scene.h"

namespace uao::bench {

// A context that draws without antialiasing, as ours does.
cairo_t* AliasedContext(cairo_surface_t* surface);

// A page surface of the benchmark pages' content: RGB24 for a 24-bit page, A8 for 8 bits
// (alpha as ink) and A1 for two levels.
cairo_surface_t* CairoPage(int bitCount);

// One shape with the surfaces its peers need, made once.
class CairoShape {
 public:
  explicit CairoShape(const Shape& shape);
  ~CairoShape();
  CairoShape(const CairoShape&) = delete;
  CairoShape& operator=(const CairoShape&) = delete;

  // On a colour page as Draw shows the annotation.
  void Draw(cairo_t* cr) const;
  // On a page whose alpha is ink (A8, A1), as burning its mask leaves it.
  void Burn(cairo_t* cr) const;
  // A new surface as DrawToMask hands it back: an A8 mask of the rectangle one pixel larger
  // (a line with its margin), the note in colour, the picture itself; pageForComposition is
  // the page the masked stamp is composed with.
  void Mask(pixman_image_t* pageForComposition) const;

  const Shape& Geometry() const { return shape_; }

 private:
  // The shape's geometry in one source colour: what a mask of the kind holds.
  void Ink(cairo_t* cr, double alpha, COLORREF colour, cairo_line_cap_t cap) const;
  void Lines(cairo_t* cr) const;

  Shape shape_;
  cairo_surface_t* picture_ = nullptr;
  cairo_surface_t* mask_ = nullptr;
  pixman_image_t* pixmanPicture_ = nullptr;
  pixman_image_t* pixmanMask_ = nullptr;
};

// A pixman image over the cairo page surface's pixels.
pixman_image_t* PixmanOver(cairo_surface_t* page);

}  // namespace uao::bench
