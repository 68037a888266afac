// Fonts and text output with their platform names and meanings.
//
// Text is bytes in the process's ANSI code page; a double-byte character is one glyph. Glyph
// advances are whole pixels, so a text measures the same as it draws. Text is always drawn
// horizontally: lfEscapement and lfOrientation are kept in the font but not applied.
#pragma once

#include "platform/gdi/text_constants.h"
#include "platform/win/gdi_constants.h"
#include "platform/win/types.h"

// Fonts. A height < 0 is the character (em) height, > 0 the cell height, in logical units of
// the DC the font is used on; 0 asks for a default cell of 16 pixels.
HFONT CreateFontIndirectA(const LOGFONTA* lf);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face);

// Text output. Counts of -1 (DrawTextA) mean a NUL-terminated text.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx);
// The height of the text in logical units (with DT_VCENTER or DT_BOTTOM the offset from the
// top of the rectangle to the bottom of the text); 0 on failure. DT_CALCRECT keeps the left and
// top and sets the right and bottom to the text's extent; an empty text measures 0 x 0.
int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);

// Measuring, in logical units.
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentExPointA(HDC hdc, LPCSTR text, int count, int max_extent, INT* fit, INT* dx, LPSIZE size);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics);
int GetTextFaceA(HDC hdc, int count, LPSTR face);
BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, INT* widths);

UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
