/*
 * Draws the shapes with cairo and pixman for comparison with the annotations' own code. A
 * CairoShape builds its picture and mask surfaces once, and Draw, Burn and Mask then only read
 * them, so repeated calls do not pay for the setup. Draw paints in the shape's colours; Burn and
 * the default branch of Mask go through Ink, which lays the geometry down in one colour and alpha.
 * Text ends up in Lines, which uses whatever source the caller has set. The pixman images share
 * the cairo surfaces' pixels, so a surface has to outlive its image.
 */
#include "bench/annotations/cairo_peer.h"

#include <cstring>
#include <stdexcept>

namespace uao::bench {
namespace {

void Colour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

cairo_surface_t* PictureSurface(const Shape& s) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.pictureWidth, s.pictureHeight);
  // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards;
  // otherwise it may work from stale contents.
  cairo_surface_flush(surface);
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < s.pictureHeight; ++y) {
    // An RGB24 pixel is a 32-bit word laid out as 0x00RRGGBB, so rows copy unchanged. They go one
    // at a time because the stride is cairo's choice.
    std::memcpy(data + static_cast<size_t>(y) * stride, &s.picture[static_cast<size_t>(y) * s.pictureWidth],
                static_cast<size_t>(s.pictureWidth) * 4);
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Coverage where the mask is black, as cairo masks take it.
cairo_surface_t* CoverageSurface(const Shape& s) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, s.pictureWidth, s.pictureHeight);
  cairo_surface_flush(surface);
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < s.pictureHeight; ++y)
    for (int x = 0; x < s.pictureWidth; ++x) {
      // Mask 0 becomes full coverage 255, and mask 255 becomes 0.
      data[static_cast<size_t>(y) * stride + x] =
          static_cast<uint8_t>(255 - s.mask[static_cast<size_t>(y) * s.pictureWidth + x]);
    }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Wraps the surface's memory without copying or owning it. Both libraries count the stride in
// bytes, so it passes straight through.
pixman_image_t* PixmanOf(cairo_surface_t* surface, pixman_format_code_t format) {
  return pixman_image_create_bits(
      format, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
      reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)), cairo_image_surface_get_stride(surface));
}

// Edges may come in either order, since a line's rectangle holds its start and end points as they
// are.
int Width(const RECT& rc) { return rc.right > rc.left ? rc.right - rc.left : rc.left - rc.right; }
int Height(const RECT& rc) { return rc.bottom > rc.top ? rc.bottom - rc.top : rc.top - rc.bottom; }

}  // namespace

cairo_t* AliasedContext(cairo_surface_t* surface) {
  cairo_t* cr = cairo_create(surface);
  // This covers shapes only; text takes its antialiasing from the font options that Lines sets.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  return cr;
}

cairo_surface_t* CairoPage(int bitCount) {
  const cairo_format_t format = bitCount == 24 ? CAIRO_FORMAT_RGB24 : bitCount == 8 ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_A1;
  cairo_surface_t* surface = cairo_image_surface_create(format, kPageWidth, kPageHeight);
  cairo_t* cr = AliasedContext(surface);
  // A new image surface is all zeros, which is black in RGB24 and so has to be painted white. In
  // A8 and A1 zero alpha already means a page without ink.
  if (bitCount == 24) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
  } else {
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
  }
  // The same rows of words as MakePage.
  for (int y = 236; y + 30 <= kPageHeight - 236; y += 58)
    for (int x = 236; x < kPageWidth - 236; x += 50) cairo_rectangle(cr, x, y, 42, 30);
  cairo_fill(cr);
  cairo_destroy(cr);
  return surface;
}

pixman_image_t* PixmanOver(cairo_surface_t* page) {
  switch (cairo_image_surface_get_format(page)) {
    case CAIRO_FORMAT_RGB24:
      return PixmanOf(page, PIXMAN_x8r8g8b8);
    case CAIRO_FORMAT_A8:
      return PixmanOf(page, PIXMAN_a8);
    default:
      return PixmanOf(page, PIXMAN_a1);
  }
}

// Kinds without a picture keep all four pointers null, and a plain bitmap stamp keeps the mask
// pair null. Ink tells the two stamp kinds apart by that.
CairoShape::CairoShape(const Shape& shape) : shape_(shape) {
  if (shape_.picture.empty()) return;
  picture_ = PictureSurface(shape_);
  pixmanPicture_ = PixmanOf(picture_, PIXMAN_x8r8g8b8);
  if (shape_.mask.empty()) return;
  mask_ = CoverageSurface(shape_);
  pixmanMask_ = PixmanOf(mask_, PIXMAN_a8);
}

CairoShape::~CairoShape() {
  // The pixman images go first because they point into the pixels of the surfaces destroyed after
  // them.
  if (pixmanMask_ != nullptr) pixman_image_unref(pixmanMask_);
  if (pixmanPicture_ != nullptr) pixman_image_unref(pixmanPicture_);
  if (mask_ != nullptr) cairo_surface_destroy(mask_);
  if (picture_ != nullptr) cairo_surface_destroy(picture_);
}

void CairoShape::Lines(cairo_t* cr) const {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  // Liberation Sans has the same advance widths as Arial, so lines come out about as wide as the
  // rectangle measured through GDI.
  cairo_select_font_face(cr, "Liberation Sans", shape_.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         shape_.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, shape_.fontPixels);
  cairo_font_extents_t extents;
  cairo_font_extents(cr, &extents);
  const int inset = shape_.kind == Kind::kSticker ? 3 : 0;
  for (size_t i = 0; i < shape_.lines.size(); ++i) {
    // Cairo places text by its baseline, hence the ascent. With top 100, inset 3, ascent 38 and
    // line height 48, the second baseline is at 189.
    cairo_move_to(cr, shape_.rc.left + inset, shape_.rc.top + inset + extents.ascent + i * extents.height);
    cairo_show_text(cr, shape_.lines[i].c_str());
  }
}

// The colour and alpha apply to every kind but the stamps, whose picture replaces the source. A
// line needs at least two points and a stroke at least one.
void CairoShape::Ink(cairo_t* cr, double alpha, COLORREF colour, cairo_line_cap_t cap) const {
  const RECT& rc = shape_.rc;
  cairo_set_source_rgba(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0, alpha);
  switch (shape_.kind) {
    case Kind::kMark:
      // One pixel more each way fills exactly the surface that Mask makes for a mark, whereas Draw
      // keeps to the plain rectangle.
      cairo_rectangle(cr, rc.left, rc.top, Width(rc) + 1, Height(rc) + 1);
      cairo_fill(cr);
      break;
    case Kind::kSticker:
      cairo_rectangle(cr, rc.left, rc.top, Width(rc), Height(rc));
      cairo_fill(cr);
      Lines(cr);
      break;
    case Kind::kText:
    case Kind::kTextStamp:
      Lines(cr);
      break;
    case Kind::kLine: {
      // Our pens join round; the screen line has round caps, the mask's line flat ones. The
      // heads are filled and outlined with the pen, as a polygon is.
      const auto& p = shape_.points;
      cairo_set_line_width(cr, shape_.penWidth);
      cairo_set_line_cap(cr, cap);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_move_to(cr, p[0].x, p[0].y);
      cairo_line_to(cr, p[1].x, p[1].y);
      cairo_stroke(cr);
      // Heads follow the two end points in threes, so eight points give heads at 2 and 5; an
      // incomplete group is left out.
      for (size_t head = 2; head + 2 < p.size(); head += 3) {
        cairo_move_to(cr, p[head].x, p[head].y);
        cairo_line_to(cr, p[head + 1].x, p[head + 1].y);
        cairo_line_to(cr, p[head + 2].x, p[head + 2].y);
        cairo_close_path(cr);
      }
      // Filling normally clears the path; preserving it lets the next call outline the same heads.
      cairo_fill_preserve(cr);
      cairo_stroke(cr);
      break;
    }
    case Kind::kStroke:
      cairo_set_line_width(cr, shape_.penWidth);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_move_to(cr, shape_.points[0].x, shape_.points[0].y);
      // The first point is visited twice, so with round caps a stroke of a single point still
      // leaves a dot.
      for (const POINT& p : shape_.points) cairo_line_to(cr, p.x, p.y);
      cairo_stroke(cr);
      break;
    case Kind::kBmpStamp:
    case Kind::kMaskedStamp:
      cairo_save(cr);
      cairo_translate(cr, rc.left, rc.top);
      cairo_scale(cr, static_cast<double>(Width(rc)) / shape_.pictureWidth,
                  static_cast<double>(Height(rc)) / shape_.pictureHeight);
      cairo_set_source_surface(cr, picture_, 0, 0);
      // The filter belongs to the current source pattern, so it has to be set after the picture
      // becomes the source.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      if (mask_ != nullptr) {
        cairo_mask_surface(cr, mask_, 0, 0);
      } else {
        cairo_paint(cr);
      }
      cairo_restore(cr);
      break;
  }
}

void CairoShape::Draw(cairo_t* cr) const {
  const RECT& rc = shape_.rc;
  switch (shape_.kind) {
    case Kind::kMark:
      // Multiplying tints white paper and keeps black ink black. The operator stays with the
      // context, so it is put back to OVER for the shapes that follow.
      cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
      Colour(cr, shape_.colour);
      cairo_rectangle(cr, rc.left, rc.top, Width(rc), Height(rc));
      cairo_fill(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      break;
    case Kind::kSticker:
      Colour(cr, shape_.colour);
      cairo_rectangle(cr, rc.left, rc.top, Width(rc), Height(rc));
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 1);
      // The half-pixel inset centres a one-pixel pen on the edge pixels: left 10 and width 20
      // colour columns 10 and 29.
      cairo_rectangle(cr, rc.left + 0.5, rc.top + 0.5, Width(rc) - 1, Height(rc) - 1);
      cairo_stroke(cr);
      Colour(cr, shape_.textColour);
      Lines(cr);
      break;
    case Kind::kText:
    case Kind::kTextStamp:
      Colour(cr, shape_.textColour);
      Lines(cr);
      break;
    case Kind::kLine:
    case Kind::kStroke:
    case Kind::kBmpStamp:
    case Kind::kMaskedStamp:
      Ink(cr, 1, shape_.colour, CAIRO_LINE_CAP_ROUND);
      break;
  }
}

void CairoShape::Burn(cairo_t* cr) const {
  // Only alpha counts on these pages, so the colour is zero. A mark on blank A8 leaves 95, and ink
  // already at 255 stays at 255.
  Ink(cr, shape_.kind == Kind::kMark ? 95 / 255.0 : 1.0, 0, CAIRO_LINE_CAP_BUTT);
}

// Each branch makes its result and releases it at once, so a call costs the making and no memory
// builds up. The page is read only for the masked stamp.
void CairoShape::Mask(pixman_image_t* pageForComposition) const {
  const RECT& rc = shape_.rc;
  switch (shape_.kind) {
    case Kind::kBmpStamp: {
      // The lent surface borrows the pixels of picture_; destroying it leaves them in place for
      // the next call.
      cairo_surface_t* lent = cairo_image_surface_create_for_data(
          cairo_image_surface_get_data(picture_), CAIRO_FORMAT_RGB24, shape_.pictureWidth, shape_.pictureHeight,
          cairo_image_surface_get_stride(picture_));
      cairo_surface_destroy(lent);
      return;
    }
    case Kind::kMaskedStamp: {
      const int w = Width(rc), h = Height(rc);
      pixman_image_t* result = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, nullptr, 0);
      // The page under the stamp is copied in first, so that where the mask gives no coverage the
      // result shows the page.
      pixman_image_composite32(PIXMAN_OP_SRC, pageForComposition, nullptr, result, rc.left, rc.top, 0, 0, 0, 0, w, h);
      pixman_image_composite32(PIXMAN_OP_OVER, pixmanPicture_, pixmanMask_, result, 0, 0, 0, 0, 0, 0, w, h);
      pixman_image_unref(result);
      return;
    }
    case Kind::kSticker: {
      cairo_surface_t* note = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width(rc), Height(rc));
      cairo_t* cr = AliasedContext(note);
      cairo_translate(cr, -rc.left, -rc.top);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_paint(cr);
      Colour(cr, shape_.colour);
      // The surface is black already, so filling one pixel in from each side leaves the note's
      // border.
      cairo_rectangle(cr, rc.left + 1, rc.top + 1, Width(rc) - 2, Height(rc) - 2);
      cairo_fill(cr);
      Colour(cr, shape_.textColour);
      Lines(cr);
      cairo_destroy(cr);
      cairo_surface_destroy(note);
      return;
    }
    default: {
      // Room for the heads and the pen outside the end points: a pen of 8 gives 8 + 4 + 1 = 13 on
      // each side. A stroke needs none, as its rectangle already includes the pen.
      const int margin = shape_.kind == Kind::kLine ? shape_.penWidth + (shape_.penWidth + 1) / 2 + 1 : 0;
      cairo_surface_t* mask =
          cairo_image_surface_create(CAIRO_FORMAT_A8, Width(rc) + 1 + 2 * margin, Height(rc) + 1 + 2 * margin);
      cairo_t* cr = AliasedContext(mask);
      // Moves the smaller edges to the margin, so a line running leftwards or upwards also lands
      // inside the mask.
      cairo_translate(cr, margin - std::min(rc.left, rc.right), margin - std::min(rc.top, rc.bottom));
      Ink(cr, shape_.kind == Kind::kMark ? 0xA0 / 255.0 : 1.0, 0, CAIRO_LINE_CAP_BUTT);
      cairo_destroy(cr);
      cairo_surface_destroy(mask);
    }
  }
}

}  // namespace uao::bench
