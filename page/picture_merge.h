// The general way of MergePicture (mask_merge.h), for the formats its row kernels do not take:
// the part of the place on the page sampled into an image of the picture's format, that image
// converted by the image object into one of the page's, and copied into the page.
#pragma once

#include "host_bindings/image.h"
#include "platform/win/types.h"

namespace uao::page {

bool MergePictureThroughImages(Vemo& page, const Vemo& picture, const RECT& place);

}  // namespace uao::page
