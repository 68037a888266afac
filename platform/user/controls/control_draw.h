// Drawing shared by the controls: solid fills, the classic three-dimensional edges, focus
// frames and the text of a control in its font.
#pragma once

#include "platform/win/types.h"

namespace uao::user::controls {

void FillSolid(HDC dc, const RECT& r, COLORREF color);
// Fills with a control's background brush; a hollow brush leaves what is there.
void FillBackground(HDC dc, const RECT& r, HBRUSH brush);
// A frame one pixel wide: top and left in one colour, bottom and right in another.
void Frame(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);
// Two frames, outer then inner, as raised (buttons) or sunken (fields) edges; returns the
// rectangle inside them.
RECT RaisedEdge(HDC dc, RECT r);
RECT SunkenEdge(HDC dc, RECT r);
// A dotted frame in the window text colour.
void FocusFrame(HDC dc, const RECT& r);
// A triangle pointing down, centred in r, in a colour (the arrow of a drop-down button).
void DownArrow(HDC dc, const RECT& r, COLORREF color);

// The control's font (WM_SETFONT), else the system font.
HGDIOBJ ControlFont(HFONT font);

}  // namespace uao::user::controls
