// Drawing shared by the two bitmap stamps: the picture stretched with the right palette, and
// the placeholder a stamp without a picture shows on screen.
#pragma once

#include "platform/afx/dc.h"
#include "platform/win/types.h"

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

}  // namespace uao::annotations
