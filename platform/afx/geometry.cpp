/*
 * Holds the point, size and rectangle operators that need the complete classes, plus the
 * four-sided inflate and the normalising step. The binary operators work on a local copy and
 * return it, leaving both operands unchanged.
 */
#include "platform/afx/geometry.h"

#include <utility>

CSize CPoint::operator-(POINT point) const { return {x - point.x, y - point.y}; }

CRect CPoint::operator+(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(x, y);
  return r;
}

CRect CPoint::operator-(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(-x, -y);
  return r;
}

CRect CSize::operator+(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(cx, cy);
  return r;
}

CRect CSize::operator-(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(-cx, -cy);
  return r;
}

// Positive amounts move every side outwards: (10, 10, 20, 20) inflated by 1, 2, 3, 4 becomes (9,
// 8, 23, 24). Negative amounts shrink, and nothing stops the sides from crossing.
void CRect::InflateRect(int l, int t, int r, int b) {
  left -= l;
  top -= t;
  right += r;
  bottom += b;
}

void CRect::NormalizeRect() {
  // The axes are handled separately: (8, 1, 3, 5) becomes (3, 1, 8, 5).
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

CRect CRect::operator+(POINT point) const {
  CRect r(*this);
  r += point;
  return r;
}

CRect CRect::operator-(POINT point) const {
  CRect r(*this);
  r -= point;
  return r;
}

CRect CRect::operator+(SIZE size) const {
  CRect r(*this);
  r += size;
  return r;
}

CRect CRect::operator-(SIZE size) const {
  CRect r(*this);
  r -= size;
  return r;
}

CRect CRect::operator+(const RECT* lpRect) const {
  CRect r(*this);
  // A rectangle operand inflates side by side; it does not move the copy as a point or size does.
  r += lpRect;
  return r;
}

CRect CRect::operator-(const RECT* lpRect) const {
  CRect r(*this);
  r -= lpRect;
  return r;
}

CRect CRect::operator&(const RECT& rect2) const {
  CRect r;
  // Without overlap the result is the zero rectangle.
  r.IntersectRect(this, &rect2);
  return r;
}

CRect CRect::operator|(const RECT& rect2) const {
  CRect r;
  r.UnionRect(this, &rect2);
  return r;
}
