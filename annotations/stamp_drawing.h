// Drawing shared by the two bitmap stamps: the picture stretched with the right palette, and
// the placeholder a stamp without a picture shows on screen.
#pragma once

#include "annotations/picture.h"
#include "platform/afx/dc.h"
#include "platform/win/types.h"

class Vemo;

namespace uao::annotations {

// Without a picture the stamp takes the placeholder's size (read from bitmap 4000) from its
// top-left corner.
void FitToPlaceholder(RECT& pos);

// Draws picture stretched into pos (as given, not normalised). A printer gets a palette of
// paletteSource's colours; the screen the image library's standard palette.
void DrawPictureStretched(CDC* pDC, HGLOBAL paletteSource, HGLOBAL picture, const RECT& pos);

// On a context that is not printing and when show is set: FitToPlaceholder, then the
// placeholder copied at pos's top-left.
void DrawPlaceholder(CDC* pDC, int show, RECT& pos);

// The image a stamp hands back for burning its picture: a new image object with the stamp's
// own block attached uncopied (the caller detaches it before deleting the image), or, for a
// picture an image object cannot hold as stored (run-length and the like), one owning a copy
// of its decoded form from drawn, so that burning shows what drawing shows. Null when the
// picture is not valid.
Vemo* PictureToBurn(HGLOBAL picture, DrawnPicture& drawn);

}  // namespace uao::annotations
