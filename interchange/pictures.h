// Pictures of the bitmap stamps as samples, and samples as pictures.
#pragma once

#include "interchange/exchange_annotation.h"
#include "platform/win/types.h"

namespace uao::interchange {

// The packed DIB's pixels as 8-bit RGB samples; empty when the block is not a picture.
Raster PictureSamples(HGLOBAL dib);

// The picture with the grey mask as its transparency: mask level m lets 255 - m of the
// picture show, as the masked stamp lays it over the page. The mask is sampled at the
// picture's size.
Raster MaskedPictureSamples(HGLOBAL picture, HGLOBAL mask);

// A new 24-bit packed DIB of the samples (grey ones become grey RGB); null when none can
// be made.
HGLOBAL SamplesToDib(const Raster& raster);
// A new 8-bit grey packed DIB of the transparency as a mask (level 255 - alpha); null when
// the raster is opaque or none can be made.
HGLOBAL AlphaToMaskDib(const Raster& raster);

}  // namespace uao::interchange
