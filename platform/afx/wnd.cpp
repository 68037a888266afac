#include "platform/afx/wnd.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/afx/message_box.h"
#include "platform/afx/win_app.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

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

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
  const int length = ::GetWindowTextLengthA(m_hWnd);
  ::GetWindowTextA(m_hWnd, rString.GetBufferSetLength(length), length + 1);
  rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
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
  // Menus and accelerators send no control handle; both are plain commands.
  const int nCode = lParam == 0 ? CN_COMMAND : HIWORD(wParam);
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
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
void CWnd::OnPaint() { Default(); }
void CWnd::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
void CWnd::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
void CWnd::OnMouseMove(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
void CWnd::OnChar(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }
void CWnd::OnKeyDown(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { Default(); }
void CWnd::OnSetFocus(CWnd* /*pOldWnd*/) { Default(); }
void CWnd::OnKillFocus(CWnd* /*pNewWnd*/) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC* /*pDC*/, CWnd* /*pWnd*/, UINT /*nCtlColor*/) {
  return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnHScroll(UINT /*nSBCode*/, UINT /*nPos*/, CScrollBar* /*pScrollBar*/) { Default(); }
void CWnd::OnDrawItem(int /*nIDCtl*/, LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) { Default(); }
void CWnd::OnMeasureItem(int /*nIDCtl*/, LPMEASUREITEMSTRUCT /*lpMeasureItemStruct*/) { Default(); }
