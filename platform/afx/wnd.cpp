#include "platform/afx/wnd.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/afx/dc.h"
#include "platform/afx/message_box.h"
#include "platform/afx/win_app.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

// The default handlers of messages from controls reflect them to the control.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

struct HandleMaps {
  std::unordered_map<HWND, CWnd*> permanent;
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
};

// Never destroyed: CWnd objects with static storage detach from it at exit.
HandleMaps& Maps() {
  static auto* maps = new HandleMaps;
  return *maps;
}

// The message each AfxWndProc call is handling, for Default().
thread_local MSG t_currentMessage{};

// The CWnd whose window CreateEx is making; the create hook binds it to the new handle
// before the window's first message.
thread_local CWnd* t_creating = nullptr;

constexpr char kPlainClassName[] = "UaoWnd";

LPCSTR PlainWindowClass() {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = kPlainClassName;
    return RegisterClassA(&wc) != 0;
  }();
  return registered ? kPlainClassName : nullptr;
}

}  // namespace

void AfxHookCreatedWindow(HWND hWnd, const CREATESTRUCTA& /*cs*/) {
  CWnd* wnd = std::exchange(t_creating, nullptr);
  if (wnd == nullptr || !wnd->Attach(hWnd)) return;
  wnd->PreSubclassWindow();
  wnd->TakeOverProcedure();
}

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
  if (wnd == nullptr) return DefWindowProcA(hWnd, message, wParam, lParam);
  struct Restore {
    MSG saved;
    ~Restore() { t_currentMessage = saved; }
  } restore{t_currentMessage};
  t_currentMessage = MSG{hWnd, message, wParam, lParam, 0, {}};
  const LRESULT result = wnd->WindowProc(message, wParam, lParam);
  if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == wnd) wnd->FinishNcDestroy();
  return result;
}

CWnd::~CWnd() {
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) ::DestroyWindow(m_hWnd);
  // A window that outlived its destruction (a procedure refused it) must not reach this
  // object any more.
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
    if (m_pfnSuper != nullptr) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    Detach();
  }
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!::IsWindow(hWnd)) return nullptr;
  if (CWnd* wnd = FromHandlePermanent(hWnd)) return wnd;
  auto& temporary = Maps().temporary;
  auto it = temporary.find(hWnd);
  if (it == temporary.end()) {
    auto wnd = std::make_unique<CWnd>();
    wnd->m_hWnd = hWnd;
    it = temporary.emplace(hWnd, std::move(wnd)).first;
  }
  return it->second.get();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  auto& permanent = Maps().permanent;
  const auto it = permanent.find(hWnd);
  return it == permanent.end() ? nullptr : it->second;
}

void CWnd::DeleteTempMap() {
  auto temporary = std::move(Maps().temporary);
  Maps().temporary.clear();
  // A temporary object never owned its window.
  for (auto& [hWnd, wnd] : temporary) wnd->m_hWnd = nullptr;
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (m_hWnd != nullptr || !::IsWindow(hWndNew) || FromHandlePermanent(hWndNew) != nullptr) return FALSE;
  m_hWnd = hWndNew;
  Maps().permanent.emplace(hWndNew, this);
  return TRUE;
}

HWND CWnd::Detach() {
  const HWND hWnd = std::exchange(m_hWnd, nullptr);
  auto& permanent = Maps().permanent;
  const auto it = permanent.find(hWnd);
  if (it != permanent.end() && it->second == this) permanent.erase(it);
  return hWnd;
}

void CWnd::TakeOverProcedure() {
  const auto old =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  m_pfnSuper = old == &AfxWndProc ? &DefWindowProcA : old;
}

void CWnd::FinishNcDestroy() {
  if (CWinThread* thread = AfxGetThread(); thread != nullptr && thread->m_pMainWnd == this) {
    // The main window is gone: the thread's message loop ends.
    thread->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  Detach();
  m_pfnSuper = nullptr;
  PostNcDestroy();
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd != nullptr) return FALSE;
  CREATESTRUCTA cs{lpParam,
                   nullptr,
                   nIDorHMenu,
                   hWndParent,
                   nHeight,
                   nWidth,
                   y,
                   x,
                   static_cast<LONG>(dwStyle),
                   lpszWindowName,
                   lpszClassName != nullptr ? lpszClassName : PlainWindowClass(),
                   dwExStyle};
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  uao::user::SetCreateHook(&AfxHookCreatedWindow);
  t_creating = this;
  const HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                      cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // When the class was unknown no window was made and the hook never ran.
  t_creating = nullptr;
  return hWnd != nullptr ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  if (FromHandlePermanent(m_hWnd) == this) return ::DestroyWindow(m_hWnd);
  // A temporary object: the window goes, the object stays until idle time.
  return ::DestroyWindow(std::exchange(m_hWnd, nullptr));
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  TakeOverProcedure();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (pParent == nullptr) return FALSE;
  const HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
  return hWndControl != nullptr ? SubclassWindow(hWndControl) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == nullptr || m_pfnSuper == nullptr) return nullptr;
  SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(std::exchange(m_pfnSuper, nullptr)));
  return Detach();
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent) {
  HWND hWnd = pParent != nullptr ? pParent->m_hWnd : nullptr;
  if (hWnd == nullptr) {
    CWnd* main = AfxGetMainWnd();
    hWnd = main != nullptr ? main->m_hWnd : nullptr;
  }
  while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) != 0) {
    hWnd = ::GetParent(hWnd);
  }
  return FromHandle(hWnd);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& /*cs*/) { return TRUE; }
void CWnd::PreSubclassWindow() {}
BOOL CWnd::PreTranslateMessage(MSG* /*pMsg*/) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 0;
    return TRUE;
  }
  // The colour requests of all control kinds meet in the ON_WM_CTLCOLOR entry; the private
  // WM_CTLCOLOR itself is kept for reflection to the control.
  UINT key = message;
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    key = WM_CTLCOLOR;
  } else if (message == WM_CTLCOLOR) {
    return FALSE;
  }
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(key);
  if (entry == nullptr) return FALSE;
  *pResult = entry->pfn(*this, message, wParam, lParam);
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  const auto hWndControl = reinterpret_cast<HWND>(lParam);
  // A control takes its own notification first.
  if (hWndControl != nullptr && ReflectLastMsg(hWndControl)) return TRUE;
  // Menus and accelerators send no control handle; both are plain commands.
  const int nCode = lParam == 0 ? CN_COMMAND : HIWORD(wParam);
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const AFX_MSGMAP_ENTRY* entry = nullptr;
  if (message == WM_COMMAND) {
    entry = FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam));
  } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    entry = FindMessageEntry(WM_REFLECT_BASE + WM_CTLCOLOR);
  } else if (message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_HSCROLL || message == WM_VSCROLL) {
    entry = FindMessageEntry(WM_REFLECT_BASE + message);
  }
  if (entry == nullptr) return FALSE;
  const LRESULT result = entry->pfn(*this, message, wParam, lParam);
  // A reflected handler that answers 0 (no brush, FALSE from an _EX entry) leaves the
  // message to the parent.
  if (result == 0) return FALSE;
  if (pResult != nullptr) *pResult = result;
  return TRUE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  return OnChildNotify(t_currentMessage.message, t_currentMessage.wParam, t_currentMessage.lParam, pResult);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* child = FromHandlePermanent(hWndChild);
  return child != nullptr ? child->SendChildNotifyLastMsg(pResult) : FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::Default() {
  return DefWindowProc(t_currentMessage.message, t_currentMessage.wParam, t_currentMessage.lParam);
}

int CWnd::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/) { Default(); }
void CWnd::OnMove(int /*x*/, int /*y*/) { Default(); }
void CWnd::OnShowWindow(BOOL /*bShow*/, UINT /*nStatus*/) { Default(); }
void CWnd::OnEnable(BOOL /*bEnable*/) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS* /*lpwndpos*/) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS* /*lpwndpos*/) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC* /*pDC*/) { return static_cast<BOOL>(Default()); }
void CWnd::OnActivate(UINT /*nState*/, CWnd* /*pWndOther*/, BOOL /*bMinimized*/) { Default(); }
int CWnd::OnMouseActivate(CWnd* /*pDesktopWnd*/, UINT /*nHitTest*/, UINT /*message*/) {
  return static_cast<int>(Default());
}
BOOL CWnd::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
void CWnd::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
void CWnd::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
void CWnd::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
void CWnd::OnRButtonDown(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
void CWnd::OnRButtonUp(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
void CWnd::OnRButtonDblClk(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
void CWnd::OnMButtonDown(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
void CWnd::OnMButtonUp(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
BOOL CWnd::OnMouseWheel(UINT /*nFlags*/, short /*zDelta*/, CPoint /*pt*/) { return static_cast<BOOL>(Default()); }
void CWnd::OnCaptureChanged(CWnd* /*pWnd*/) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnChar(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }
void CWnd::OnKeyDown(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }
void CWnd::OnKeyUp(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }
void CWnd::OnSysKeyDown(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }
void CWnd::OnSysKeyUp(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }
void CWnd::OnSysChar(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSetFocus(CWnd* /*pOldWnd*/) { Default(); }
void CWnd::OnKillFocus(CWnd* /*pNewWnd*/) { Default(); }

HBRUSH CWnd::OnCtlColor(CDC* /*pDC*/, CWnd* pWnd, UINT /*nCtlColor*/) {
  LRESULT result = 0;
  if (pWnd != nullptr && ReflectLastMsg(pWnd->m_hWnd, &result)) return reinterpret_cast<HBRUSH>(result);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnHScroll(UINT /*nSBCode*/, UINT /*nPos*/, CScrollBar* pScrollBar) {
  const auto* bar = reinterpret_cast<CWnd*>(pScrollBar);
  if (bar != nullptr && ReflectLastMsg(bar->m_hWnd)) return;
  Default();
}

void CWnd::OnVScroll(UINT /*nSBCode*/, UINT /*nPos*/, CScrollBar* pScrollBar) {
  const auto* bar = reinterpret_cast<CWnd*>(pScrollBar);
  if (bar != nullptr && ReflectLastMsg(bar->m_hWnd)) return;
  Default();
}

void CWnd::OnDrawItem(int /*nIDCtl*/, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct != nullptr && ReflectLastMsg(lpDrawItemStruct->hwndItem)) return;
  Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT /*lpMeasureItemStruct*/) {
  // The record names no window: the control is found by its identifier.
  if (ReflectLastMsg(::GetDlgItem(m_hWnd, nIDCtl))) return;
  Default();
}
