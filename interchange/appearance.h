// The appearance streams (/AP /N) of the exported annotations: what the library draws for each
// kind, as a form over the annotation's rectangle.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "interchange/exchange_annotation.h"
#include "interchange/page_space.h"
#include "interchange/pdf_images.h"

namespace uao::interchange::pdf {

// The form XObject of the annotation's normal appearance; its bounding box is /Rect.
QPDFObjectHandle Appearance(QPDF& pdf, RasterImages& images, const ExchangeAnnotation& entry, const PageSpace& space);

}  // namespace uao::interchange::pdf
