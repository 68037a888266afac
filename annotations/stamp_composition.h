// The masked bitmap stamp's composition: its picture laid over the page content under the
// stamp through its mask.
#pragma once

#include <memory>

#include "platform/win/types.h"

class Vemo;

namespace uao::annotations {

// A new image of the normalised pos's size: the picture and the page content under pos, in
// two levels, mixed through the mask (made grey first), picture and mask brought to that size
// first. The stamp's blocks are lent for the composition and are its own again on every
// path, exceptions included; they are not changed. Only the part of the page under pos is
// copied and converted: pixel by pixel the result is that of converting the whole page.
// Null when there is no page image, when pos is empty or beyond the mask limit, when a
// block is not a valid picture, or when any image operation fails.
std::unique_ptr<Vemo> ComposeStamp(HGLOBAL picture, HGLOBAL mask, Vemo* page, const RECT& pos);

}  // namespace uao::annotations
