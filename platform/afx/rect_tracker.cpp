#include "platform/afx/rect_tracker.h"

#include <algorithm>
#include <array>

#include "platform/afx/wnd.h"
#include "platform/user/input.h"

namespace {

// Where a handle lies along one axis: at the low edge, the middle or the high edge.
enum class Along { kLow, kMiddle, kHigh };

struct HandlePlace {
  Along x;
  Along y;
};

constexpr std::array<HandlePlace, 8> kHandlePlaces = {{
    {Along::kLow, Along::kLow},
    {Along::kHigh, Along::kLow},
    {Along::kHigh, Along::kHigh},
    {Along::kLow, Along::kHigh},
    {Along::kMiddle, Along::kLow},
    {Along::kHigh, Along::kMiddle},
    {Along::kMiddle, Along::kHigh},
    {Along::kLow, Along::kMiddle},
}};

// The cursor each handle shows, by the corner or side it shows at; the middle moves.
constexpr std::array<WORD, 9> kHandleCursors = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                                                IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL};

// The start of a handle of the given size along one axis of [low, high).
int HandleStart(Along along, int low, int high, int size, bool outside) {
  switch (along) {
    case Along::kLow:
      return outside ? low - size : low;
    case Along::kHigh:
      return outside ? high : high - size;
    case Along::kMiddle:
      break;
  }
  return low + (high - low - size) / 2;
}

}  // namespace

CRect CRectTracker::HandleBase() const {
  CRect base = m_rect;
  base.NormalizeRect();
  if ((m_nStyle & (solidLine | dottedLine)) != 0) base.InflateRect(1, 1);
  return base;
}

int CRectTracker::GetHandleSize(LPCRECT lpRect) const {
  int size = m_nHandleSize;
  if ((m_nStyle & resizeInside) != 0) {
    CRect rect = lpRect != nullptr ? CRect(*lpRect) : m_rect;
    rect.NormalizeRect();
    if ((m_nStyle & (solidLine | dottedLine)) != 0) rect.InflateRect(1, 1);
    size = std::min(size, std::min(rect.Width(), rect.Height()) / 2);
  }
  return std::max(size, 0);
}

UINT CRectTracker::GetHandleMask() const {
  CRect base = HandleBase();
  int size = GetHandleSize();
  UINT mask = 0x0F;
  if (base.Width() >= 3 * size && base.Height() >= 2 * size) mask |= (1U << hitTop) | (1U << hitBottom);
  if (base.Height() >= 3 * size && base.Width() >= 2 * size) mask |= (1U << hitLeft) | (1U << hitRight);
  return mask;
}

int CRectTracker::NormalizeHit(int nHandle) const {
  if (nHandle < hitTopLeft || nHandle >= hitMiddle) return nHandle;
  if (m_rect.left > m_rect.right) {
    constexpr std::array<int, 8> kFlipX = {1, 0, 3, 2, 4, 7, 6, 5};
    nHandle = kFlipX[static_cast<size_t>(nHandle)];
  }
  if (m_rect.top > m_rect.bottom) {
    constexpr std::array<int, 8> kFlipY = {3, 2, 1, 0, 6, 5, 4, 7};
    nHandle = kFlipY[static_cast<size_t>(nHandle)];
  }
  return nHandle;
}

void CRectTracker::GetHandleRect(int nHandle, CRect* pHandleRect) const {
  CRect base = HandleBase();
  int shown = NormalizeHit(nHandle);
  if (shown < hitTopLeft || shown >= hitMiddle) {
    *pHandleRect = base;
    return;
  }
  int size = GetHandleSize();
  bool outside = (m_nStyle & resizeOutside) != 0;
  const HandlePlace& place = kHandlePlaces[static_cast<size_t>(shown)];
  int x = HandleStart(place.x, base.left, base.right, size, outside);
  int y = HandleStart(place.y, base.top, base.bottom, size, outside);
  pHandleRect->SetRect(x, y, x + size, y + size);
}

void CRectTracker::GetTrueRect(LPRECT lpTrueRect) const {
  CRect rect = HandleBase();
  if ((m_nStyle & (resizeOutside | hatchedBorder)) != 0) {
    int size = GetHandleSize();
    rect.InflateRect(size, size);
  }
  *lpTrueRect = rect;
}

int CRectTracker::HitTestHandles(CPoint point) const {
  if (HasResizeHandles()) {
    UINT mask = GetHandleMask();
    for (int handle = hitTopLeft; handle < hitMiddle; ++handle) {
      if ((mask & (1U << handle)) == 0) continue;
      CRect square;
      GetHandleRect(handle, &square);
      if (square.PtInRect(point)) return handle;
    }
  }
  CRect whole;
  GetTrueRect(&whole);
  return whole.PtInRect(point) ? hitMiddle : hitNothing;
}

int CRectTracker::HitTest(CPoint point) const { return HitTestHandles(point); }

BOOL CRectTracker::SetCursor(CWnd* pWnd, UINT nHitTest) const {
  if (nHitTest != HTCLIENT || pWnd == nullptr) return FALSE;
  CPoint point;
  ::GetCursorPos(&point);
  pWnd->ScreenToClient(&point);
  int handle = HitTestHandles(point);
  if (handle < 0) return FALSE;
  handle = NormalizeHit(handle);
  ::SetCursor(::LoadCursorA(nullptr, kHandleCursors[static_cast<size_t>(handle)]));
  return TRUE;
}

void CRectTracker::GetModifyPointers(int nHandle, int** ppx, int** ppy, int* px, int* py) {
  int* x = nullptr;
  int* y = nullptr;
  switch (nHandle) {
    case hitTopLeft:
    case hitMiddle:
      x = &m_rect.left;
      y = &m_rect.top;
      break;
    case hitTopRight:
      x = &m_rect.right;
      y = &m_rect.top;
      break;
    case hitBottomRight:
      x = &m_rect.right;
      y = &m_rect.bottom;
      break;
    case hitBottomLeft:
      x = &m_rect.left;
      y = &m_rect.bottom;
      break;
    case hitTop:
      y = &m_rect.top;
      break;
    case hitRight:
      x = &m_rect.right;
      break;
    case hitBottom:
      y = &m_rect.bottom;
      break;
    case hitLeft:
      x = &m_rect.left;
      break;
    default:
      break;
  }
  *ppx = x;
  *ppy = y;
  if (px != nullptr) *px = x != nullptr ? *x : 0;
  if (py != nullptr) *py = y != nullptr ? *y : 0;
}
