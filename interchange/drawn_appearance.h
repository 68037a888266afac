// What the library draws for one annotation, as samples with transparency, for the formats
// whose own entries cannot describe it (text in the annotation's font, pictures).
#pragma once

#include "interchange/exchange_annotation.h"

class CUAO;

namespace uao::interchange {

// The annotation drawn at one pixel a page pixel over `area` (page pixels, whole numbers),
// once on white and once on black: where both agree the annotation covers the page; the
// difference is how much of the page shows through. Empty when nothing can be drawn. A kind
// that fits itself to its text while drawing has done so when this returns.
Raster DrawAnnotation(CUAO& annotation, const RECT& area);

// The rectangle the annotation's Draw leaves it with, for the kinds that fit themselves to
// their text while drawing; the others' stay as they are.
void FitToText(CUAO& annotation);

}  // namespace uao::interchange
