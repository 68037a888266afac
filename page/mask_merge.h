// Laying what DrawToMask hands back into a page image by the rules that burn.h gives.
#pragma once

#include <cstdint>

#include "host_bindings/image.h"
#include "platform/win/types.h"

namespace uao::page {

struct Ink {
  COLORREF color;
};

// Merges an 8-bit grey mask (type 5) with its top-left corner at `at` on the page, clipped to
// the page. False, with the page unchanged, when either image is not one this can merge.
bool MergeGreyMask(Vemo& page, const Vemo& mask, POINT at, Ink ink);

// Stretches the picture into `place` (normalised) by nearest neighbour, page pixel (x, y)
// taking picture pixel ((2 dx + 1) * width / (2 * place width), likewise for rows) with dx the
// distance from place's left, and converts it to the page's pixel format. Only the part on the
// page is sampled and converted, so a huge place costs no more than the page. False when an
// image cannot be made or place is empty.
bool MergePicture(Vemo& page, const Vemo& picture, const RECT& place);

// True-colour rows, bottom-up and padded to four bytes, as a view device holds them.
struct Drawing {
  const uint8_t* bits;
  SIZE size;
};

// Copies the true-colour page's pixels of `area` (on the page) into a drawing of that size, or
// the drawing's pixels back into them; false for a page that is not 24 or 32 bits.
bool CopyPageToDrawing(const Vemo& page, const RECT& area, uint8_t* bits);
bool CopyDrawingToPage(Vemo& page, const RECT& area, const uint8_t* bits);

// Lays a sticky note drawn by its own Draw (`drawing`, with its top-left corner at `at`) into
// the page, clipped to the page. True-colour pages take the drawn pixels. Pages with a colour
// table take, for the note's fill, the entry nearest to `fill`, and for its ink (border, text)
// the entry nearest to each pixel's colour; when the entries nearest to `fill` and to `text`
// are less than 128 grey levels apart, so that the text could not be read, the fill takes the
// lightest entry and the ink the darkest. A pixel counts as fill when it is nearer to `fill`
// than to `text` and to black.
bool MergeNoteDrawing(Vemo& page, const Drawing& drawing, POINT at, COLORREF fill, COLORREF text);

// Lays an area mark over `place` (normalised, clipped to the page) as its Draw does on a view:
// true-colour pages take P AND colour channel by channel (white: white). Pages with a colour
// table take the entry nearest to that while the mark's tint over white stays a light entry
// (grey level 128 or more); where it would not, and on two-level pages, a mark of any colour
// but white leaves the page's pixels and adds the darkest entry on its one-pixel outline and on
// a dot grid (page pixels whose x and y are both 2 modulo 4), so the text under it stays
// readable. A white mark lays white, as its Draw does.
bool MergeMark(Vemo& page, const RECT& place, COLORREF colour);

}  // namespace uao::page
