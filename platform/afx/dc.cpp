#include "platform/afx/dc.h"

#include <cstdlib>

#include "platform/afx/handle_map.h"
#include "platform/afx/wnd.h"

namespace {

// Temporary wrappers never own their DCs.
void ForgetDc(CDC* dc) {
  dc->m_hDC = dc->m_hAttribDC = nullptr;
  delete dc;
}

using DcMap = uao::afx::HandleMap<HDC, CDC, ForgetDc>;

DcMap& Maps() {
  static auto* maps = new DcMap();
  return *maps;
}

// (v * num) / den rounded half away from zero.
LONG Scale(LONG v, LONG num, LONG den) {
  // With no usable divisor the value comes back unscaled instead of dividing by zero.
  if (den == 0) return v;
  // The product of two LONGs can exceed 32 bits, so it is formed in 64.
  int64_t n = int64_t{v} * num;
  // Adding den before dividing by 2 * den rounds halves up: 5 * 1 / 2 gives (10 + 2) / 4 = 3, and
  // -5 gives -3 once the sign is put back. den must be positive, which is why callers pass
  // absolute extents.
  int64_t q = (2 * std::llabs(n) + den) / (2 * int64_t{den});
  return static_cast<LONG>(n < 0 ? -q : q);
}

}  // namespace

IMPLEMENT_DYNCREATE(CDC, CObject)

CDC::~CDC() {
  if (m_hDC != nullptr && Maps().Detach(m_hDC, this)) ::DeleteDC(m_hDC);
}

CDC* CDC::FromHandle(HDC hdc) {
  if (hdc == nullptr) return nullptr;
  DcMap& maps = Maps();
  if (CDC* known = maps.Find(hdc)) return known;
  CDC* dc = new CDC();
  dc->m_hDC = dc->m_hAttribDC = hdc;
  dc->m_bPrinting = ::GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASPRINTER;
  maps.AddTemporary(hdc, dc);
  return dc;
}

void CDC::DeleteTempMap() { Maps().DeleteTemporaries(); }

BOOL CDC::Attach(HDC hdc) {
  if (hdc == nullptr) return FALSE;
  m_hDC = m_hAttribDC = hdc;
  Maps().Attach(hdc, this);
  return TRUE;
}

HDC CDC::Detach() {
  HDC hdc = m_hDC;
  if (hdc) Maps().Detach(hdc, this);
  m_hDC = m_hAttribDC = nullptr;
  return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  // A null source asks GDI for a memory DC compatible with the screen.
  HDC hdc = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  if (!Attach(hdc)) return FALSE;
  // Attach does not touch the flag, so it is carried over from the source here.
  m_bPrinting = dc ? dc->m_bPrinting : FALSE;
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  // Detach runs before the GDI call, so the map entry is gone before the handle dies and the
  // destructor has nothing left to delete.
  return ::DeleteDC(Detach());
}

// Both DCs are saved but only the level of m_hDC is returned. RestoreDC applies that one number to
// both, so their saves must stay in step.
int CDC::SaveDC() {
  int level = 0;
  if (m_hAttribDC && m_hAttribDC != m_hDC) level = ::SaveDC(m_hAttribDC);
  if (m_hDC) level = ::SaveDC(m_hDC);
  return level;
}

BOOL CDC::RestoreDC(int saved) {
  BOOL ok = TRUE;
  if (m_hAttribDC && m_hAttribDC != m_hDC) ok = ::RestoreDC(m_hAttribDC, saved);
  // The call stands before "&& ok" so that the output DC is restored even when the attribute DC
  // failed.
  if (m_hDC) ok = ::RestoreDC(m_hDC, saved) && ok;
  return ok;
}

// Selecting into both DCs keeps measurements on the attribute DC in line with what is drawn.
HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
  HGDIOBJ old = nullptr;
  if (m_hAttribDC && m_hAttribDC != m_hDC) old = ::SelectObject(m_hAttribDC, object);
  if (m_hDC) old = ::SelectObject(m_hDC, object);
  return old;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL force_background) {
  return CPalette::FromHandle(
      ::SelectPalette(m_hDC, palette ? static_cast<HPALETTE>(*palette) : nullptr, force_background));
}

// Forms the whole body of a setter; the last statement has no semicolon because the caller writes
// it. decltype only takes the result type and makes no call. The lambda is pasted in several
// times, and having it inside decltype needs C++20. With neither handle set the result is zero.
#define UAO_SET_BOTH(call)                                             \
  auto result = decltype(call(m_hDC)){};                               \
  if (m_hAttribDC && m_hAttribDC != m_hDC) result = call(m_hAttribDC); \
  if (m_hDC) result = call(m_hDC);                                     \
  return result

int CDC::SetROP2(int mode) {
  UAO_SET_BOTH([&](HDC h) { return ::SetROP2(h, mode); });
}
int CDC::SetBkMode(int mode) {
  UAO_SET_BOTH([&](HDC h) { return ::SetBkMode(h, mode); });
}
COLORREF CDC::SetBkColor(COLORREF color) {
  UAO_SET_BOTH([&](HDC h) { return ::SetBkColor(h, color); });
}
COLORREF CDC::SetTextColor(COLORREF color) {
  UAO_SET_BOTH([&](HDC h) { return ::SetTextColor(h, color); });
}
int CDC::SetStretchBltMode(int mode) {
  UAO_SET_BOTH([&](HDC h) { return ::SetStretchBltMode(h, mode); });
}
CPoint CDC::SetBrushOrg(int x, int y) {
  POINT old{0, 0};
  ::SetBrushOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}
CPoint CDC::GetBrushOrg() const {
  POINT origin{0, 0};
  ::GetBrushOrgEx(m_hDC, &origin);
  return CPoint(origin);
}
int CDC::SetPolyFillMode(int mode) {
  UAO_SET_BOTH([&](HDC h) { return ::SetPolyFillMode(h, mode); });
}
int CDC::SetMapMode(int mode) {
  UAO_SET_BOTH([&](HDC h) { return ::SetMapMode(h, mode); });
}

// The second call overwrites old, so with two DCs the answer is the former origin of m_hDC, and
// with none it is (0, 0). The origin and extent setters below work the same way.
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT old{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetViewportOrgEx(m_hAttribDC, x, y, &old);
  if (m_hDC) ::SetViewportOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT old{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::OffsetViewportOrgEx(m_hAttribDC, dx, dy, &old);
  if (m_hDC) ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
  return CPoint(old);
}

CSize CDC::SetViewportExt(int x, int y) {
  SIZE old{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetViewportExtEx(m_hAttribDC, x, y, &old);
  if (m_hDC) ::SetViewportExtEx(m_hDC, x, y, &old);
  return CSize(old);
}

// Each extent is multiplied by the first number and divided by the second, so an x extent of 200
// with xn 1 and xd 2 becomes 100.
CSize CDC::ScaleViewportExt(int xn, int xd, int yn, int yd) {
  SIZE old{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::ScaleViewportExtEx(m_hAttribDC, xn, xd, yn, yd, &old);
  if (m_hDC) ::ScaleViewportExtEx(m_hDC, xn, xd, yn, yd, &old);
  return CSize(old);
}

CPoint CDC::SetWindowOrg(int x, int y) {
  POINT old{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetWindowOrgEx(m_hAttribDC, x, y, &old);
  if (m_hDC) ::SetWindowOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::OffsetWindowOrg(int dx, int dy) {
  POINT old{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::OffsetWindowOrgEx(m_hAttribDC, dx, dy, &old);
  if (m_hDC) ::OffsetWindowOrgEx(m_hDC, dx, dy, &old);
  return CPoint(old);
}

CSize CDC::SetWindowExt(int x, int y) {
  SIZE old{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::SetWindowExtEx(m_hAttribDC, x, y, &old);
  if (m_hDC) ::SetWindowExtEx(m_hDC, x, y, &old);
  return CSize(old);
}

CSize CDC::ScaleWindowExt(int xn, int xd, int yn, int yd) {
  SIZE old{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::ScaleWindowExtEx(m_hAttribDC, xn, xd, yn, yd, &old);
  if (m_hDC) ::ScaleWindowExtEx(m_hDC, xn, xd, yn, yd, &old);
  return CSize(old);
}

CPoint CDC::GetViewportOrg() const {
  POINT p{0, 0};
  ::GetViewportOrgEx(m_hAttribDC, &p);
  return CPoint(p);
}

CSize CDC::GetViewportExt() const {
  SIZE s{0, 0};
  ::GetViewportExtEx(m_hAttribDC, &s);
  return CSize(s);
}

CPoint CDC::GetWindowOrg() const {
  POINT p{0, 0};
  ::GetWindowOrgEx(m_hAttribDC, &p);
  return CPoint(p);
}

CSize CDC::GetWindowExt() const {
  SIZE s{0, 0};
  ::GetWindowExtEx(m_hAttribDC, &s);
  return CSize(s);
}

// With a window extent of 100 and a viewport extent of -200, a width of 30 becomes 60: the flipped
// axis does not turn the size negative. If the window extent reads as zero, Scale leaves the size
// alone.
void CDC::LPtoDP(LPSIZE size) const {
  SIZE w = GetWindowExt(), v = GetViewportExt();
  size->cx = Scale(size->cx, std::abs(v.cx), std::abs(w.cx));
  size->cy = Scale(size->cy, std::abs(v.cy), std::abs(w.cy));
}

// The same ratio turned round, so 60 goes back to 30 with those extents.
void CDC::DPtoLP(LPSIZE size) const {
  SIZE w = GetWindowExt(), v = GetViewportExt();
  size->cx = Scale(size->cx, std::abs(w.cx), std::abs(v.cx));
  size->cy = Scale(size->cy, std::abs(w.cy), std::abs(v.cy));
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{0, 0};
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::MoveToEx(m_hAttribDC, x, y, &old);
  if (m_hDC) ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::GetCurrentPosition() const {
  POINT p{0, 0};
  ::GetCurrentPositionEx(m_hAttribDC, &p);
  return CPoint(p);
}

BOOL CDC::LineTo(int x, int y) {
  // The attribute DC draws nothing, but its position is moved to the end of the line because
  // GetCurrentPosition reads it there.
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::MoveToEx(m_hAttribDC, x, y, nullptr);
  return ::LineTo(m_hDC, x, y);
}

BOOL CDC::PolylineTo(const POINT* points, int count) {
  if (points == nullptr || count < 0) return FALSE;
  if (count > 0 && m_hAttribDC && m_hAttribDC != m_hDC)
    ::MoveToEx(m_hAttribDC, points[count - 1].x, points[count - 1].y, nullptr);
  return ::PolylineTo(m_hDC, points, static_cast<DWORD>(count));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  // The brush does the filling; the background colour is changed only for the duration of the call
  // and then put back.
  COLORREF old = ::SetBkColor(m_hDC, color);
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(m_hDC, rect, brush);
  ::DeleteObject(brush);
  ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // The right and bottom edges lie outside the fill: x 10 with cx 5 covers columns 10 to 14.
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
  // A window DC must be released, not deleted. Detach supplies the handle and also empties the
  // object, so ~CDC does not call DeleteDC on it.
  if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr) {
  // If BeginPaint gives null, Attach refuses it and the object stays empty.
  Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  // EndPaint has already given the DC back, so the handle is dropped here before ~CDC could delete
  // it.
  Detach();
}
