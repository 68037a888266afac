// The modal loops of CRectTracker and the size rule they apply after every mouse position.
#include <cstdlib>

#include "platform/afx/dc.h"
#include "platform/afx/rect_tracker.h"
#include "platform/afx/wnd.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"

namespace {

// Keeps the moved edge `minimum` away from the fixed one; without inversion it may not pass
// it either. The extent counts from the low member to the high member of the rectangle.
void KeepApart(int* moved, int fixed, bool movedIsHigh, int minimum, bool allowInvert) {
  int extent = movedIsHigh ? *moved - fixed : fixed - *moved;
  int wanted = extent;
  if (!allowInvert) {
    if (extent < minimum) wanted = minimum;
  } else if (std::abs(extent) < minimum) {
    wanted = extent < 0 ? -minimum : minimum;
  }
  *moved = movedIsHigh ? fixed + wanted : fixed - wanted;
}

// Sets a value for the time of a scope and puts the old one back, also when a loop throws.
class MinimumSizeOff {
 public:
  explicit MinimumSizeOff(CSize& size) : size_(size), saved_(size) { size_ = CSize(0, 0); }
  ~MinimumSizeOff() { size_ = saved_; }
  MinimumSizeOff(const MinimumSizeOff&) = delete;
  MinimumSizeOff& operator=(const MinimumSizeOff&) = delete;

 private:
  CSize& size_;
  CSize saved_;
};

// Takes back what a loop holds when it ends, however it ends.
class LoopResources {
 public:
  LoopResources(CWnd* pWnd, CWnd* pWndClipTo) : pWnd_(pWnd), pWndClipTo_(pWndClipTo) {
    pDC_ = pWndClipTo != nullptr ? pWndClipTo->GetDCEx(nullptr, DCX_CACHE) : pWnd->GetDC();
  }
  ~LoopResources() {
    if (pDC_ != nullptr) (pWndClipTo_ != nullptr ? pWndClipTo_ : pWnd_)->ReleaseDC(pDC_);
    if (::GetCapture() == pWnd_->GetSafeHwnd()) ::ReleaseCapture();
  }
  LoopResources(const LoopResources&) = delete;
  LoopResources& operator=(const LoopResources&) = delete;

  CDC* Dc() const { return pDC_; }

 private:
  CWnd* pWnd_;
  CWnd* pWndClipTo_;
  CDC* pDC_ = nullptr;
};

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

}  // namespace

void CRectTracker::AdjustRect(int nHandle, LPRECT lpRect) {
  if (nHandle < hitTopLeft || nHandle >= hitMiddle) return;
  bool invert = m_bAllowInvert != FALSE;
  switch (nHandle) {
    case hitTopLeft:
    case hitBottomLeft:
    case hitLeft:
      KeepApart(&lpRect->left, lpRect->right, false, m_sizeMin.cx, invert);
      break;
    case hitTopRight:
    case hitBottomRight:
    case hitRight:
      KeepApart(&lpRect->right, lpRect->left, true, m_sizeMin.cx, invert);
      break;
    default:
      break;
  }
  switch (nHandle) {
    case hitTopLeft:
    case hitTopRight:
    case hitTop:
      KeepApart(&lpRect->top, lpRect->bottom, false, m_sizeMin.cy, invert);
      break;
    case hitBottomLeft:
    case hitBottomRight:
    case hitBottom:
      KeepApart(&lpRect->bottom, lpRect->top, true, m_sizeMin.cy, invert);
      break;
    default:
      break;
  }
}

void CRectTracker::OnChangedRect(const CRect& /*rectOld*/) {}

BOOL CRectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd* pWndClipTo) {
  int handle = HitTestHandles(point);
  if (handle < 0) return FALSE;
  m_bAllowInvert = bAllowInvert;
  return TrackHandle(handle, pWnd, point, pWndClipTo);
}

BOOL CRectTracker::TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert) {
  m_bAllowInvert = bAllowInvert;
  m_rect.SetRect(point.x, point.y, point.x, point.y);
  MinimumSizeOff noMinimum(m_sizeMin);
  return TrackHandle(hitBottomRight, pWnd, point, nullptr);
}

BOOL CRectTracker::TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo) {
  return TrackLoop(nHandle, pWnd, point, pWndClipTo, {WM_LBUTTONUP, WM_RBUTTONDOWN});
}

BOOL CRectTracker::TrackLoop(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo, LoopButtons buttons) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || ::GetCapture() != nullptr) return FALSE;
  const int width = m_rect.right - m_rect.left;
  const int height = m_rect.bottom - m_rect.top;

  pWnd->SetCapture();
  pWnd->UpdateWindow();
  if (pWndClipTo != nullptr) pWndClipTo->UpdateWindow();
  const CRect saved = m_rect;

  int* px = nullptr;
  int* py = nullptr;
  int xStart = 0;
  int yStart = 0;
  GetModifyPointers(nHandle, &px, &py, &xStart, &yStart);
  const int xOffset = point.x - xStart;
  const int yOffset = point.y - yStart;

  LoopResources held(pWnd, pWndClipTo);
  CDC* pDC = held.Dc();
  m_sizeLast = CSize(0, 0);
  m_rectLast.SetRectEmpty();
  bool moved = false;
  bool shown = false;
  bool cancelled = false;

  // The feedback shows m_rect whenever it is shown: every change is drawn at once.
  auto eraseShown = [&] {
    if (!shown) return;
    m_bErase = TRUE;
    m_bFinalErase = TRUE;
    DrawTrackerRect(&m_rect, pWndClipTo, pDC, pWnd);
    shown = false;
  };

  MSG msg{};
  for (;;) {
    BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // The thread is quitting (or the queue failed): the loops outside must see the quit too.
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
      eraseShown();
      cancelled = true;
      break;
    }
    if (::GetCapture() != pWnd->GetSafeHwnd()) break;

    if (msg.message == WM_MOUSEMOVE || msg.message == buttons.release) {
      CRect old = m_rect;
      if (px != nullptr) *px = static_cast<short>(LOWORD(msg.lParam)) - xOffset;
      if (py != nullptr) *py = static_cast<short>(HIWORD(msg.lParam)) - yOffset;
      if (nHandle == hitMiddle) {
        m_rect.right = m_rect.left + width;
        m_rect.bottom = m_rect.top + height;
      }
      AdjustRect(nHandle, &m_rect);
      bool release = msg.message == buttons.release;
      m_bFinalErase = release ? TRUE : FALSE;
      bool changed = m_rect != old;
      if (changed || release) {
        if (moved) {
          m_bErase = TRUE;
          DrawTrackerRect(&old, pWndClipTo, pDC, pWnd);
          if (release) shown = false;
        }
        OnChangedRect(old);
        if (!release) moved = true;
      }
      if (release) break;
      if (changed) {
        m_bErase = FALSE;
        DrawTrackerRect(&m_rect, pWndClipTo, pDC, pWnd);
        shown = true;
      }
    } else if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == buttons.cancel) {
      eraseShown();
      cancelled = true;
      break;
    } else if (!IsKeyMessage(msg.message)) {
      ::DispatchMessageA(&msg);
    }
  }
  // A capture taken away leaves the rectangle where it got to, with its feedback erased.
  eraseShown();

  if (cancelled || !moved) m_rect = saved;
  m_bErase = FALSE;
  m_bFinalErase = FALSE;
  return m_rect != saved ? TRUE : FALSE;
}
