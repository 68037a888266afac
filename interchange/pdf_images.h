// Image XObjects: the page image and the annotations' pictures.
#pragma once

#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "interchange/exchange_annotation.h"
#include "interchange/interchange.h"

namespace uao::interchange::pdf {

// The page's image: its compressed data as it is where the file allows (interchange.h),
// else its pixels, which the writer compresses.
QPDFObjectHandle PageImage(QPDF& pdf, const PageSource& page);

// Samples as an image with, when they have transparency, a soft mask.
QPDFObjectHandle RasterImage(QPDF& pdf, const Raster& raster);

// The samples of an image XObject of 8 bits a component (or 1 bit grey) in DeviceGray,
// DeviceRGB or an RGB-indexed space, with its soft mask as transparency; nothing for other
// images.
std::optional<Raster> ReadRasterImage(QPDFObjectHandle image);

}  // namespace uao::interchange::pdf
