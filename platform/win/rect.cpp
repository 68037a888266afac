/*
 * Does the rectangle arithmetic on plain integer sides, where right and bottom lie just outside
 * the area. Functions that combine rectangles read their sources before they store the result, so
 * the destination may be one of the sources. Emptiness is decided in one place, IsRectEmpty, which
 * the combining functions use to choose between a real result and (0, 0, 0, 0) with FALSE.
 */
#include "platform/win/rect.h"

#include <algorithm>
#include <cstdint>

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
  if (lprc == nullptr) return FALSE;
  *lprc = {xLeft, yTop, xRight, yBottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc) { return SetRect(lprc, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
  if (lprcDst == nullptr || lprcSrc == nullptr) return FALSE;
  *lprcDst = *lprcSrc;
  return TRUE;
}

// A null pointer counts as empty, and so does a rectangle turned inside out, such as left 5 and
// right 3.
BOOL IsRectEmpty(const RECT* lprc) {
  return lprc == nullptr || lprc->right <= lprc->left || lprc->bottom <= lprc->top ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* lprc, POINT pt) {
  if (lprc == nullptr) return FALSE;
  return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom ? TRUE : FALSE;
}

// Compares sides, not areas: two empty rectangles with different coordinates are not equal.
BOOL EqualRect(const RECT* lprc1, const RECT* lprc2) {
  if (lprc1 == nullptr || lprc2 == nullptr) return FALSE;
  return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
                 lprc1->bottom == lprc2->bottom
             ? TRUE
             : FALSE;
}

namespace {

// A rectangle read from a file may lie at the ends of the coordinate range: moved or grown
// further, its sides stay there instead of wrapping round and turning it inside out.
LONG Moved(LONG edge, int64_t by) { return static_cast<LONG>(std::clamp<int64_t>(edge + by, INT32_MIN, INT32_MAX)); }

}  // namespace

// Each side is clamped by itself, so a rectangle pushed against the end of the range loses size:
// with left INT32_MAX - 5 and right INT32_MAX, a dx of 10 puts both at INT32_MAX.
BOOL OffsetRect(LPRECT lprc, int dx, int dy) {
  if (lprc == nullptr) return FALSE;
  *lprc = {Moved(lprc->left, dx), Moved(lprc->top, dy), Moved(lprc->right, dx), Moved(lprc->bottom, dy)};
  return TRUE;
}

// Widens dx and dy before negating them, because the lowest int has no positive counterpart in 32
// bits. Shrinking too far crosses the sides: left 0 and right 10 with dx -6 become 6 and 4, which
// is empty.
BOOL InflateRect(LPRECT lprc, int dx, int dy) {
  if (lprc == nullptr) return FALSE;
  *lprc = {Moved(lprc->left, -int64_t{dx}), Moved(lprc->top, -int64_t{dy}), Moved(lprc->right, dx),
           Moved(lprc->bottom, dy)};
  return TRUE;
}

BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr) return FALSE;
  // Rectangles that don't meet give crossed sides here: 0 to 5 and 8 to 12 give left 8, right 5.
  const RECT common = {std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
                       std::min(lprcSrc1->right, lprcSrc2->right), std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
  if (IsRectEmpty(&common)) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  *lprcDst = common;
  return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr) return FALSE;
  const bool empty1 = IsRectEmpty(lprcSrc1) != FALSE;
  const bool empty2 = IsRectEmpty(lprcSrc2) != FALSE;
  if (empty1 && empty2) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  // An empty rectangle must not take part in the minimum and maximum below, or its position would
  // stretch the result.
  if (empty1 || empty2) {
    *lprcDst = empty1 ? *lprcSrc2 : *lprcSrc1;
    return TRUE;
  }
  *lprcDst = {std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
              std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
  return TRUE;
}

BOOL SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr) return FALSE;
  RECT rest = *lprcSrc1;
  RECT common;
  // (0, 0, 10, 10) less (0, 0, 4, 10) shares the full height and the left side, so left becomes 4.
  // A hole in the middle or a bitten corner matches no branch and leaves the first rectangle
  // whole.
  if (IntersectRect(&common, lprcSrc1, lprcSrc2)) {
    const bool fullHeight = common.top == rest.top && common.bottom == rest.bottom;
    const bool fullWidth = common.left == rest.left && common.right == rest.right;
    if (fullHeight && common.left == rest.left) {
      rest.left = common.right;
    } else if (fullHeight && common.right == rest.right) {
      rest.right = common.left;
    } else if (fullWidth && common.top == rest.top) {
      rest.top = common.bottom;
    } else if (fullWidth && common.bottom == rest.bottom) {
      rest.bottom = common.top;
    }
  }
  if (IsRectEmpty(&rest)) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  *lprcDst = rest;
  return TRUE;
}
