// CPoint, CSize and CRect: the Windows geometry records with the class library's operations.
//
// They add no data, so a CRect is a RECT and may be passed wherever one is expected. Default
// construction gives zeros. Rectangle semantics are those of platform/win/rect.h.
#pragma once

#include <cstddef>

#include "platform/win/rect.h"
#include "platform/win/types.h"

// Declared ahead because CPoint's operators return these types before they are defined; those
// operators therefore have their bodies in the source file.
class CSize;
class CRect;

// A position. Adding or subtracting a size or unary minus gives another point, while subtracting a
// point gives the CSize between them.
class CPoint : public POINT {
 public:
  CPoint() : CPoint(0, 0) {}
  // Members are assigned rather than initialised through the base: the static analyser does not
  // follow aggregate initialisation of a base class and would report them as unset.
  CPoint(int initX, int initY) {
    x = initX;
    y = initY;
  }
  CPoint(POINT initPt) : CPoint(initPt.x, initPt.y) {}
  // Explicit, so a size is not taken for a position by accident.
  explicit CPoint(SIZE initSize) : CPoint(initSize.cx, initSize.cy) {}
  // The low word is x, the high word y, both signed (as in mouse-message coordinates).
  explicit CPoint(DWORD dwPoint) : CPoint(static_cast<SHORT>(LOWORD(dwPoint)), static_cast<SHORT>(HIWORD(dwPoint))) {}

  void Offset(int xOffset, int yOffset) {
    x += xOffset;
    y += yOffset;
  }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }

  bool operator==(POINT point) const { return x == point.x && y == point.y; }
  bool operator!=(POINT point) const { return !(*this == point); }
  void operator+=(SIZE size) { Offset(size); }
  // Subtraction is an offset by the negated members, which keeps the arithmetic in one place.
  void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
  void operator+=(POINT point) { Offset(point); }
  void operator-=(POINT point) { Offset(-point.x, -point.y); }

  CPoint operator+(SIZE size) const { return {x + size.cx, y + size.cy}; }
  CPoint operator-(SIZE size) const { return {x - size.cx, y - size.cy}; }
  CPoint operator-() const { return {-x, -y}; }
  CPoint operator+(POINT point) const { return {x + point.x, y + point.y}; }
  CSize operator-(POINT point) const;
  // Returns the rectangle moved by this point; the rectangle passed in is not changed and must not
  // be null.
  CRect operator+(const RECT* lpRect) const;
  CRect operator-(const RECT* lpRect) const;
};

// An extent or a displacement; the members may be negative, as when the difference of two points
// is taken.
class CSize : public SIZE {
 public:
  CSize() : CSize(0, 0) {}
  CSize(int initCX, int initCY) {
    cx = initCX;
    cy = initCY;
  }
  CSize(SIZE initSize) : CSize(initSize.cx, initSize.cy) {}
  explicit CSize(POINT initPt) : CSize(initPt.x, initPt.y) {}
  // The low word is cx and the high word cy, each sign-extended: 0xFFFF0005 gives cx 5 and cy -1.
  explicit CSize(DWORD dwSize) : CSize(static_cast<SHORT>(LOWORD(dwSize)), static_cast<SHORT>(HIWORD(dwSize))) {}

  bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
  bool operator!=(SIZE size) const { return !(*this == size); }
  void operator+=(SIZE size) {
    cx += size.cx;
    cy += size.cy;
  }
  void operator-=(SIZE size) {
    cx -= size.cx;
    cy -= size.cy;
  }

  CSize operator+(SIZE size) const { return {cx + size.cx, cy + size.cy}; }
  CSize operator-(SIZE size) const { return {cx - size.cx, cy - size.cy}; }
  CSize operator-() const { return {-cx, -cy}; }
  // A size combined with a point gives a point, so the displacement can stand on either side of
  // the plus sign.
  CPoint operator+(POINT point) const { return {cx + point.x, cy + point.y}; }
  CPoint operator-(POINT point) const { return {cx - point.x, cy - point.y}; }
  CRect operator+(const RECT* lpRect) const;
  CRect operator-(const RECT* lpRect) const;
};

// Four sides, with right and bottom just outside the area, so width is right - left. Sides are
// stored as given and may be reversed; callers needing left <= right and top <= bottom use
// NormalizeRect.
class CRect : public RECT {
 public:
  CRect() : CRect(0, 0, 0, 0) {}
  CRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  CRect(const RECT& srcRect) : CRect(srcRect.left, srcRect.top, srcRect.right, srcRect.bottom) {}
  // Dereferences the pointer, so null is not accepted.
  CRect(const RECT* lpSrcRect) : CRect(*lpSrcRect) {}
  // The far corner is origin plus size: point (10, 20) with size (30, 40) gives (10, 20, 40, 60).
  CRect(POINT point, SIZE size) : CRect(point.x, point.y, point.x + size.cx, point.y + size.cy) {}
  CRect(POINT topLeft, POINT bottomRight) : CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y) {}

  // Negative when the sides are reversed, and likewise Height.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return {Width(), Height()}; }
  // The corners as points that alias left/top and right/bottom.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  // Returns a reference into this rectangle, so writing to it moves the right and bottom sides. It
  // must not outlive the rectangle. The cast relies on the layout checked by the assertions at the
  // end of the file.
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
  // Integer division drops the fraction towards zero: sides 0 and 5 give 2, and sides -3 and 0
  // give -1.
  CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

  // Lets a CRect be handed to functions taking a RECT pointer without writing &; the pointer
  // refers to this object, so such a function can modify it.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // True when width or height is zero or negative.
  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  // Stricter than IsRectEmpty: (5, 5, 5, 9) is empty but not null, as its sides are not all zero.
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0 ? TRUE : FALSE; }
  // The left and top sides count as inside, the right and bottom sides as outside. Reversed
  // rectangles contain no point, so normalise first.
  BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }

  void SetRect(int x1, int y1, int x2, int y2) { ::SetRect(this, x1, y1, x2, y2); }
  void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() { ::SetRectEmpty(this); }
  void CopyRect(const RECT* lpSrcRect) { ::CopyRect(this, lpSrcRect); }
  BOOL EqualRect(const RECT* lpRect) const { return ::EqualRect(this, lpRect); }

  // Moves both sides of each axis, so the width grows by 2 * x and the height by 2 * y.
  void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  // Each side moves outwards by the matching member of lpRect.
  void InflateRect(const RECT* lpRect) { InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  void InflateRect(int l, int t, int r, int b);
  void DeflateRect(int x, int y) { InflateRect(-x, -y); }
  void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
  // Each side moves inwards by the matching member; lpRect serves as four amounts, not as an area.
  void DeflateRect(const RECT* lpRect) { DeflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  // Swaps sides so that left <= right and top <= bottom.
  void NormalizeRect();

  void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }

  // Stores the overlap here and returns FALSE, with zeros stored, when there is none.
  BOOL IntersectRect(const RECT* lpRect1, const RECT* lpRect2) { return ::IntersectRect(this, lpRect1, lpRect2); }
  // Stores the smallest rectangle enclosing both; an empty source is ignored.
  BOOL UnionRect(const RECT* lpRect1, const RECT* lpRect2) { return ::UnionRect(this, lpRect1, lpRect2); }
  // Cuts only when the second rectangle spans the first completely in one direction, since the
  // result must be a rectangle: (0, 0, 10, 10) minus (6, 0, 10, 10) is (0, 0, 6, 10). Otherwise
  // the first is kept.
  BOOL SubtractRect(const RECT* lpRectSrc1, const RECT* lpRectSrc2) {
    return ::SubtractRect(this, lpRectSrc1, lpRectSrc2);
  }

  CRect& operator=(const RECT& srcRect) {
    RECT::operator=(srcRect);
    return *this;
  }
  bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != FALSE; }
  bool operator!=(const RECT& rect) const { return !(*this == rect); }
  void operator+=(POINT point) { OffsetRect(point); }
  void operator+=(SIZE size) { OffsetRect(size); }
  // The operand's type selects the meaning: points and sizes move the rectangle, a RECT pointer
  // inflates it.
  void operator+=(const RECT* lpRect) { InflateRect(lpRect); }
  void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
  void operator-=(const RECT* lpRect) { DeflateRect(lpRect); }
  // This rectangle is both a source and the destination here, and in |= as well.
  void operator&=(const RECT& rect) { IntersectRect(this, &rect); }
  void operator|=(const RECT& rect) { UnionRect(this, &rect); }

  CRect operator+(POINT point) const;
  CRect operator-(POINT point) const;
  CRect operator+(SIZE size) const;
  CRect operator-(SIZE size) const;
  CRect operator+(const RECT* lpRect) const;
  CRect operator-(const RECT* lpRect) const;
  CRect operator&(const RECT& rect2) const;
  CRect operator|(const RECT& rect2) const;
};

// Equal sizes mean the classes add no data or padding, on which passing them as the plain records,
// and arrays of them, depends.
static_assert(sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE) && sizeof(CRect) == sizeof(RECT));
// The right side must start exactly one POINT after left, or BottomRight would refer to the wrong
// members.
static_assert(offsetof(RECT, right) == offsetof(RECT, left) + sizeof(POINT), "BottomRight aliases right/bottom");
