// The burn mask of the text kinds: their text in black, in the stored font.
#pragma once

#include "platform/afx/string.h"
#include "platform/win/types.h"

class Vemo;

namespace uao::annotations {

// A grey image the size of rect (one pixel more each way, as every kind's mask) with text
// drawn at its top left with DrawText's `format`; null when the image, the canvas or the
// font cannot be made.
Vemo* TextMask(const RECT& rect, const LOGFONTA& stored, const CString& text, UINT format);

}  // namespace uao::annotations
