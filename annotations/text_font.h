// Fonts and text measuring of the text-bearing kinds.
//
// lfFont is stored raw, so one read from a file may lack the face name's terminator: it is
// kept as read for round trips, and only a copy with a terminated face name reaches the
// graphics layer.
#pragma once

#include "platform/afx/dc.h"
#include "platform/afx/font.h"
#include "platform/afx/string.h"
#include "platform/win/types.h"

namespace uao::annotations {

// Creates font from a copy of the stored description; false when it cannot be made.
bool CreateStoredFont(CFont& font, const LOGFONTA& stored);

// Keeps rect's left and top and sets its right and bottom to the size of text in the stored
// font on pDC, measured with DT_CALCRECT | DT_NOPREFIX: lines end only at line breaks, and
// an empty text measures 0 x 0. The font is created, selected and deleted again.
void MeasureText(CDC* pDC, const LOGFONTA& stored, const CString& text, RECT* rect);

}  // namespace uao::annotations
