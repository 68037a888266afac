// CWnd: the class library's object for a window, and the entries of window messages in
// message maps.
//
// A CWnd made by Create/CreateEx or bound by SubclassWindow is permanent: the handle maps to
// it until the window's WM_NCDESTROY, after which the object is detached and PostNcDestroy
// runs. FromHandle on a window that has no such object gives a temporary CWnd that lives
// until the thread's next idle time (CWinThread::OnIdle, or DeleteTempMap); it must not be
// kept.
#pragma once

#include "platform/afx/cmd_target.h"
#include "platform/afx/geometry.h"
#include "platform/afx/string.h"
#include "platform/user/message_queue.h"
#include "platform/user/owner_draw.h"
#include "platform/user/window.h"

class CDC;
class CScrollBar;
class CWnd;

// The nCtlColor of OnCtlColor: which kind of control asks for its colours.
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

#define afx_msg  // NOLINT(readability-identifier-naming): the class library's marker of message handlers

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)

 public:
  CWnd() = default;
  // Destroys a window still bound to this object (as a permanent CWnd).
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }  // NOLINT(google-explicit-constructor): as the class library converts

  // The permanent CWnd of the handle, else a temporary one; null for a null or dead handle.
  static CWnd* FromHandle(HWND hWnd);
  // The permanent CWnd of the handle, else null.
  static CWnd* FromHandlePermanent(HWND hWnd);
  // Deletes every temporary CWnd object.
  static void DeleteTempMap();

  // Binds a handle to this object without taking over its messages; fails when this object
  // has a window or the window has a permanent object.
  BOOL Attach(HWND hWndNew);
  HWND Detach();

  // Creates a child window (WS_CHILD is added).
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                      UINT nID);
  // A null class name takes a plain window class of this library.
  virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                        int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL DestroyWindow();

  // Takes over the messages of an existing window; the old procedure becomes the default.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  CWnd* GetParent() const;
  CWnd* GetDlgItem(int nID) const;
  int GetDlgCtrlID() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;

  void SetWindowText(LPCSTR lpszString);
  int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;

  void GetClientRect(LPRECT lpRect) const;
  void GetWindowRect(LPRECT lpRect) const;
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;

  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;

  // A null caption shows "Error" as the caption.
  int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

  // The top-level window that should own a message box or dialog for pParent: pParent's
  // top-level window, else the application's main window; null when there is none.
  static CWnd* GetSafeOwner(CWnd* pParent = nullptr);

  virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
  virtual void PreSubclassWindow();
  virtual BOOL PreTranslateMessage(MSG* pMsg);

  // Routes a message: the message map first, else DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The message map lookup; TRUE when an entry handled the message.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Runs the command handler of a WM_COMMAND.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // The window's procedure before this object took it over, else DefWindowProcA.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Called after the window is gone and the object detached; a CWnd that owns itself
  // deletes itself here.
  virtual void PostNcDestroy();

  // Default handlers: each passes the message being handled to Default().
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);

 protected:
  // Passes the message being handled, as it came, to DefWindowProc.
  LRESULT Default();

  // The procedure that DefWindowProc passes messages on to.
  WNDPROC m_pfnSuper = nullptr;

 private:
  friend LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  friend void AfxHookCreatedWindow(HWND hWnd, const CREATESTRUCTA& cs);
  void TakeOverProcedure();
  void FinishNcDestroy();
};

// The window procedure of every window that has a permanent CWnd.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace uao::afx {

inline CPoint PointFromLParam(LPARAM lParam) { return CPoint(static_cast<DWORD>(lParam)); }

template <auto F>
LRESULT CreateThunk(CCmdTarget& t, UINT, WPARAM, LPARAM l) {
  static_assert(kHasSignature<F, int(LPCREATESTRUCT)>, "int OnCreate(LPCREATESTRUCT)");
  return (HandlerObject<F>(t).*F)(reinterpret_cast<LPCREATESTRUCT>(l));
}

template <auto F>
LRESULT VoidThunk(CCmdTarget& t, UINT, WPARAM, LPARAM) {
  static_assert(kHasSignature<F, void()>, "void Handler()");
  (HandlerObject<F>(t).*F)();
  return 0;
}

template <auto F>
LRESULT MouseThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(UINT, CPoint)>, "void Handler(UINT nFlags, CPoint point)");
  (HandlerObject<F>(t).*F)(static_cast<UINT>(w), PointFromLParam(l));
  return 0;
}

template <auto F>
LRESULT KeyThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(UINT, UINT, UINT)>, "void Handler(UINT nChar, UINT nRepCnt, UINT nFlags)");
  (HandlerObject<F>(t).*F)(static_cast<UINT>(w), LOWORD(static_cast<uintptr_t>(l)), HIWORD(static_cast<uintptr_t>(l)));
  return 0;
}

template <auto F>
LRESULT FocusThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM) {
  static_assert(kHasSignature<F, void(CWnd*)>, "void Handler(CWnd* pWnd)");
  (HandlerObject<F>(t).*F)(CWnd::FromHandle(reinterpret_cast<HWND>(w)));
  return 0;
}

template <class T>
struct FirstParameter;
template <class C, class R, class A0, class... A>
struct FirstParameter<R (C::*)(A0, A...)> {
  using Type = A0;
};

// WM_CTLCOLOREDIT ... WM_CTLCOLORSTATIC all reach the one ON_WM_CTLCOLOR entry.
template <auto F>
LRESULT CtlColorThunk(CCmdTarget& t, UINT message, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, HBRUSH(CDC*, CWnd*, UINT)>, "HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)");
  // Named through the handler's type so that CDC needs to be complete only where the entry is.
  using Dc = std::remove_pointer_t<typename FirstParameter<decltype(F)>::Type>;
  const HBRUSH brush =
      (HandlerObject<F>(t).*F)(Dc::FromHandle(reinterpret_cast<HDC>(w)), CWnd::FromHandle(reinterpret_cast<HWND>(l)),
                               message - WM_CTLCOLORMSGBOX);
  return reinterpret_cast<LRESULT>(brush);
}

template <auto F>
LRESULT ScrollThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(UINT, UINT, CScrollBar*)>,
                "void Handler(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)");
  // The sender may be any control (a trackbar too); handlers use it only as a CWnd.
  auto* bar = reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l)));
  (HandlerObject<F>(t).*F)(LOWORD(w), static_cast<UINT>(static_cast<SHORT>(HIWORD(w))), bar);
  return 0;
}

template <auto F>
LRESULT DrawItemThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(int, LPDRAWITEMSTRUCT)>, "void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT)");
  (HandlerObject<F>(t).*F)(static_cast<int>(w), reinterpret_cast<LPDRAWITEMSTRUCT>(l));
  return TRUE;
}

template <auto F>
LRESULT MeasureItemThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(int, LPMEASUREITEMSTRUCT)>,
                "void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT)");
  (HandlerObject<F>(t).*F)(static_cast<int>(w), reinterpret_cast<LPMEASUREITEMSTRUCT>(l));
  return TRUE;
}

template <auto F>
LRESULT MessageThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, LRESULT(WPARAM, LPARAM)>, "LRESULT Handler(WPARAM, LPARAM)");
  return (HandlerObject<F>(t).*F)(w, l);
}

}  // namespace uao::afx

#define UAO_ON_WM(message, thunk, memberFxn) {(message), 0, 0, 0, &::uao::afx::thunk<&ThisClass::memberFxn>},

#define ON_WM_CREATE() UAO_ON_WM(WM_CREATE, CreateThunk, OnCreate)
#define ON_WM_DESTROY() UAO_ON_WM(WM_DESTROY, VoidThunk, OnDestroy)
#define ON_WM_PAINT() UAO_ON_WM(WM_PAINT, VoidThunk, OnPaint)
#define ON_WM_LBUTTONDOWN() UAO_ON_WM(WM_LBUTTONDOWN, MouseThunk, OnLButtonDown)
#define ON_WM_LBUTTONUP() UAO_ON_WM(WM_LBUTTONUP, MouseThunk, OnLButtonUp)
#define ON_WM_MOUSEMOVE() UAO_ON_WM(WM_MOUSEMOVE, MouseThunk, OnMouseMove)
#define ON_WM_CHAR() UAO_ON_WM(WM_CHAR, KeyThunk, OnChar)
#define ON_WM_KEYDOWN() UAO_ON_WM(WM_KEYDOWN, KeyThunk, OnKeyDown)
#define ON_WM_SETFOCUS() UAO_ON_WM(WM_SETFOCUS, FocusThunk, OnSetFocus)
#define ON_WM_KILLFOCUS() UAO_ON_WM(WM_KILLFOCUS, FocusThunk, OnKillFocus)
#define ON_WM_CTLCOLOR() UAO_ON_WM(WM_CTLCOLOR, CtlColorThunk, OnCtlColor)
#define ON_WM_HSCROLL() UAO_ON_WM(WM_HSCROLL, ScrollThunk, OnHScroll)
#define ON_WM_DRAWITEM() UAO_ON_WM(WM_DRAWITEM, DrawItemThunk, OnDrawItem)
#define ON_WM_MEASUREITEM() UAO_ON_WM(WM_MEASUREITEM, MeasureItemThunk, OnMeasureItem)
#define ON_MESSAGE(message, memberFxn) UAO_ON_WM(message, MessageThunk, memberFxn)
