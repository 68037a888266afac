// Text highlights and bookmarks point into a host's text viewer and draw nothing on a page
// image. rir, as their host, shows them on its pictures as tints of their colours over their
// rectangles, drawn as an area mark is (its colour ANDed into the pixels, readable on
// two-level and palette pages), in render and burn alike.
#pragma once

#include <span>

#include "annotations/base.h"
#include "page/page_image.h"
#include "platform/win/types.h"

namespace uao::rir {

// Tints the highlights and bookmarks (head first) over a picture that shows page pixels
// [0, pageWidth) x [0, pageHeight) scaled to a view of `view`, of which the picture is the part
// `region` (the whole view when burning).
void ShowTextPlaces(PageImage& picture, std::span<CUAO* const> headFirst, SIZE page, SIZE view, RECT region);

}  // namespace uao::rir
