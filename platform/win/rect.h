// The rectangle functions of the window system.
//
// A rectangle covers left <= x < right and top <= y < bottom: it is empty when it has no width
// or no height (right <= left or bottom <= top). Functions given a null pointer do nothing and
// return FALSE.
#pragma once

#include "platform/win/types.h"

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
BOOL SetRectEmpty(LPRECT lprc);
BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
BOOL IsRectEmpty(const RECT* lprc);
BOOL PtInRect(const RECT* lprc, POINT pt);
BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);
BOOL OffsetRect(LPRECT lprc, int dx, int dy);
// Moves the sides outwards by dx and dy (inwards when negative).
BOOL InflateRect(LPRECT lprc, int dx, int dy);
// The common part; when there is none, (0, 0, 0, 0) and FALSE.
BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// The smallest rectangle holding both, ignoring an empty one; (0, 0, 0, 0) and FALSE when both
// are empty.
BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// The first rectangle less the second, which is taken away only where it covers the first
// across its whole width or height at one of its sides, so that the rest is a rectangle.
// Returns FALSE, with (0, 0, 0, 0), when nothing is left.
BOOL SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
