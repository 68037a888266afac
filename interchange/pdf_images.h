// Image XObjects: the page image and the annotations' pictures.
#pragma once

#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <unordered_map>

#include "interchange/exchange_annotation.h"
#include "interchange/interchange.h"

namespace uao::interchange::pdf {

// The page's image: its compressed data as it is where the file allows (interchange.h),
// else its pixels, which the writer compresses.
QPDFObjectHandle PageImage(QPDF& pdf, const PageSource& page);

// Samples as images with, when they have transparency, a soft mask. A document that shows the
// same picture many times (one stamp placed on every page) holds it once.
class RasterImages {
 public:
  explicit RasterImages(QPDF& pdf) : pdf_(pdf) {}
  QPDFObjectHandle Image(const Raster& raster);

 private:
  struct Written {
    Raster raster;
    QPDFObjectHandle image;
  };
  QPDF& pdf_;
  std::unordered_multimap<uint64_t, Written> written_;
};

// The samples of an image XObject of 8 bits a component (or 1 bit grey) in DeviceGray,
// DeviceRGB or an RGB-indexed space, with its soft mask as transparency; nothing for other
// images.
std::optional<Raster> ReadRasterImage(QPDFObjectHandle image);

}  // namespace uao::interchange::pdf
