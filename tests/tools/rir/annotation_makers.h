// Annotations of the plain kinds built field by field, for the files the render and burn tests
// write. Each is new, for WriteAnnotationFile to take over.
#pragma once

#include <vector>

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/sticker.h"
#include "platform/afx/geometry.h"
#include "platform/win/types.h"

namespace uao::rir::testing {

CUAOMark* Mark(CRect rc, COLORREF colour);
CUAOLine* Line(CRect ends, int width, COLORREF colour, int arrowStyle);
// The picture is rows of COLORREFs, top row first.
CUAOBmpStamp* Stamp(CRect rc, const std::vector<std::vector<COLORREF>>& rows);
// A note of fixed size without text: its border and its fill.
CUAOSticker* EmptyNote(CRect rc, COLORREF fill);

}  // namespace uao::rir::testing
