// The operations of CWnd that pass straight to the window system.
#include <cerrno>
#include <cstdlib>

#include "platform/afx/dc.h"
#include "platform/afx/font.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/message_box.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

namespace {

// Wraps the window system's global calls for CWnd. Methods that act on a window pass m_hWnd, and
// window handles that come back are turned into CWnd objects by FromHandle, as DC handles are by
// CDC::FromHandle. Optional object arguments are reduced to raw handles first, with null standing
// for no object; RegionOf does this for regions. No state is kept here, so the window system stays
// the one record of style, text and position. The control helpers build on one another: a control
// number leads to its window, and that to its text or a message.
HRGN RegionOf(const CRgn* region) { return region != nullptr ? static_cast<HRGN>(*region) : nullptr; }

}  // namespace

// Waits until the window procedure has handled the message and gives back its result, while
// PostMessage only queues it.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
// GA_ROOT climbs parent links and not owner links, so for an owned dialog the answer is the dialog
// itself.
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd != nullptr ? ::IsChild(m_hWnd, pWnd->m_hWnd) : FALSE; }
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return FromHandle(::GetWindow(m_hWnd, nFlag)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// Gives back the previous number, which is what SetWindowLongPtrA returns for the slot it
// replaces.
int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID)); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }

namespace {

// Shared by ModifyStyle and ModifyStyleEx; index picks the style word. TRUE means the new bits
// differ from the old ones, FALSE that there was nothing to do.
BOOL Modify(HWND hWnd, int index, DWORD remove, DWORD add, UINT flags) {
  const auto style = static_cast<DWORD>(::GetWindowLongA(hWnd, index));
  // Bits are removed before others are added, so a bit named in both ends up set: style 5 with
  // remove 4 and add 6 gives (5 & ~4) | 6 = 7.
  const DWORD changed = (style & ~remove) | add;
  // An unchanged style skips the SetWindowPos too, even when flags are given.
  if (changed == style) return FALSE;
  ::SetWindowLongA(hWnd, index, static_cast<LONG>(changed));
  // Flags such as SWP_FRAMECHANGED make a new border take effect. The fixed flags hold size,
  // position, z-order and activation, so the zeros passed for them are ignored.
  if (flags != 0) {
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  }
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return Modify(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return Modify(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT nFlags) const {
  return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
}

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
  // The length leaves out the terminating null, so the copy is given length + 1, the room CString
  // keeps behind a buffer of that length.
  const int length = ::GetWindowTextLengthA(m_hWnd);
  ::GetWindowTextA(m_hWnd, rString.GetBufferSetLength(length), length + 1);
  // Recounts the length up to the null, since fewer characters may have been copied than were
  // announced.
  rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) { ::SetWindowTextA(::GetDlgItem(m_hWnd, nID), lpszString); }

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
  return ::GetWindowTextA(::GetDlgItem(m_hWnd, nID), lpStr, nMaxCount);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so a missing control does not leave the caller's old text behind.
  rString.Empty();
  const CWnd* item = GetDlgItem(nID);
  if (item == nullptr) return 0;
  item->GetWindowText(rString);
  return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
  CString text;
  // The same 32 bits are read two ways: 4294967295 is written as -1 when signed and as 4294967295
  // otherwise.
  if (bSigned) {
    text.Format("%d", static_cast<int>(nValue));
  } else {
    text.Format("%u", nValue);
  }
  SetDlgItemText(nID, text);
}

// Accepts the text only if all of it, apart from surrounding blanks, is one decimal number in
// range. Failure and a real zero both return 0, so a caller that must tell them apart passes
// lpTrans.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  // Set to FALSE up front, so the early returns below already report failure.
  if (lpTrans != nullptr) *lpTrans = FALSE;
  CString text;
  GetDlgItemText(nID, text);
  text.Trim();
  const char* begin = text;
  // The minus sign is refused here for unsigned reads, because -0 would pass the range test below.
  if (*begin == '\0' || (!bSigned && *begin == '-')) return 0;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would be
  // taken for this call's.
  errno = 0;
  const long long value = std::strtoll(begin, &end, 10);
  // Parsing in 64 bits lets either range be checked before narrowing: 3000000000 fits when
  // unsigned and is refused when signed.
  const bool fits = bSigned ? value >= INT32_MIN && value <= INT32_MAX : value >= 0 && value <= UINT32_MAX;
  // Leftover characters, as in 12abc, fail the whole text. Text without digits fails here too,
  // because end then stays at begin.
  if (*end != '\0' || errno == ERANGE || !fits) return 0;
  if (lpTrans != nullptr) *lpTrans = TRUE;
  // A negative value travels as its 32-bit pattern, -1 as 4294967295, and a signed caller casts it
  // back to int.
  return static_cast<UINT>(value);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(::GetDlgItem(m_hWnd, nID), message, wParam, lParam);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { SendDlgItemMessage(nIDButton, BM_SETCHECK, nCheck); }

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
  return static_cast<UINT>(SendDlgItemMessage(nIDButton, BM_GETCHECK));
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? static_cast<HFONT>(*pFont) : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
  const auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  return font != nullptr ? CFont::FromHandle(font) : nullptr;
}

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

// Turns edges into a size, right and bottom being exclusive: 10, 20, 110, 70 becomes position 10,
// 20 with width 100 and height 50.
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

// A null pWndInsertAfter equals HWND_TOP, so the window goes to the top of the z-order unless
// nFlags has SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter != nullptr ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const { return ::GetWindowPlacement(m_hWnd, lpwndpl); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) { return ::SetWindowPlacement(m_hWnd, lpwndpl); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

// Chooses what to centre over: the parent for a child window, the owner for others, then
// pAlternateOwner, and the screen last.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  CRect area;
  HWND over = ::GetWindow(m_hWnd, GW_OWNER);
  if ((GetStyle() & WS_CHILD) != 0) over = ::GetParent(m_hWnd);
  if (over == nullptr && pAlternateOwner != nullptr) over = pAlternateOwner->m_hWnd;
  if (over != nullptr) {
    ::GetWindowRect(over, &area);
  } else {
    area = CRect(0, 0, GetDeviceCaps(::GetDC(nullptr), HORZRES), GetDeviceCaps(::GetDC(nullptr), VERTRES));
  }
  CRect self;
  GetWindowRect(&self);
  // Half the spare room goes on each side: over an owner with left 100 and width 800, a window 300
  // wide starts at 100 + 250 = 350. A window larger than the area gets a negative offset.
  POINT at{area.left + (area.Width() - self.Width()) / 2, area.top + (area.Height() - self.Height()) / 2};
  // A child is placed in its parent's client coordinates.
  if ((GetStyle() & WS_CHILD) != 0) ::ScreenToClient(::GetParent(m_hWnd), &at);
  ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

// Relies on RECT holding left, top, right and bottom in a row, so each corner can be converted in
// place as a POINT.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

// A null pwndTo stands for the screen, so the points come out in screen coordinates.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
  ::MapWindowPoints(m_hWnd, pwndTo != nullptr ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
  MapWindowPoints(pwndTo, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// The result is the earlier state, not success: nonzero if the window was visible before.
// EnableWindow likewise returns nonzero if it was disabled.
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetDCEx(CRgn* prgnClip, DWORD flags) {
  return CDC::FromHandle(::GetDCEx(m_hWnd, RegionOf(prgnClip), flags));
}
// A DC taken with GetDC or GetDCEx goes back through here, on the same window.
int CWnd::ReleaseDC(CDC* pDC) { return pDC != nullptr ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }
// Must be paired with EndPaint, given the same PAINTSTRUCT.
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }
void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) { ::InvalidateRgn(m_hWnd, RegionOf(pRgn), bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::ValidateRgn(CRgn* pRgn) { ::ValidateRgn(m_hWnd, RegionOf(pRgn)); }
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) { return ::GetUpdateRect(m_hWnd, lpRect, bErase); }
// pRgn must already hold a region, because the call overwrites an existing one and creates none.
int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL bErase) {
  return ::GetUpdateRgn(m_hWnd, pRgn != nullptr ? static_cast<HRGN>(pRgn->m_hObject) : nullptr, bErase);
}
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, RegionOf(prgnUpdate), flags);
}

// Returns the window that had the focus before; SetActiveWindow and SetCapture report their
// predecessors in the same way.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

void CWnd::CreateCaret(CBitmap* pBitmap) {
  BITMAP info{};
  // The caret takes its size from the bitmap; without one, info stays zeroed and 0 is passed for
  // both sides.
  if (pBitmap != nullptr) pBitmap->GetObject(sizeof info, &info);
  ::CreateCaret(m_hWnd, pBitmap != nullptr ? static_cast<HBITMAP>(*pBitmap) : nullptr, info.bmWidth, info.bmHeight);
}

void CWnd::CreateSolidCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight); }

// A grey caret is drawn as the solid one is: carets are not blended here.
void CWnd::CreateGrayCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight); }

void CWnd::ShowCaret() { ::ShowCaret(m_hWnd); }
void CWnd::HideCaret() { ::HideCaret(m_hWnd); }
void CWnd::SetCaretPos(POINT point) { ::SetCaretPos(point.x, point.y); }

CPoint CWnd::GetCaretPos() {
  POINT p{};
  ::GetCaretPos(&p);
  return CPoint(p);
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  // Help belongs to the application object; while there is none, the request is dropped.
  if (CWinApp* app = AfxGetApp()) app->WinHelp(dwData, nCmd);
}
