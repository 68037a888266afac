// The message map entries of window messages (ON_WM_...) and of reflected control messages
// (..._REFLECT), each checked against the handler's signature. Included by wnd.h.
#pragma once

#include <type_traits>

#include "platform/afx/wnd.h"

namespace uao::afx {

// Turns raw window messages into calls of typed member handlers. Each entry macro names a message,
// a thunk and a member of ThisClass; the thunk is instantiated with that member as its template
// argument, and its address goes into the map entry. When the entry runs, the thunk unpacks wParam
// and lParam into the handler's own parameters, calls it on the object that HandlerObject finds,
// and turns the outcome into an LRESULT. A handler with the wrong signature stops the build,
// because the check sits in the thunk the entry instantiates. Reflected entries work the same way
// under message numbers raised by WM_REFLECT_BASE.
inline CPoint PointFromLParam(LPARAM lParam) { return CPoint(static_cast<DWORD>(lParam)); }
// Low and High yield unsigned 16-bit halves of the low 32 bits: 0x00640032 gives 50 and 100. A
// field that can be negative must be cast to a signed 16-bit type before it is widened, as the
// move, wheel and scroll thunks do.
inline WORD Low(uintptr_t v) { return LOWORD(v); }
inline WORD High(uintptr_t v) { return HIWORD(v); }
inline CWnd* WndOf(uintptr_t v) { return CWnd::FromHandle(reinterpret_cast<HWND>(v)); }

// Left undefined on purpose of matching: a type that is not a member function pointer with at
// least one parameter finds no Type and fails to compile.
template <class T>
struct FirstParameter;
// Takes the first parameter and ignores the rest, so HBRUSH (C::*)(CDC*, CWnd*, UINT) gives CDC*.
// A const member function has a different type and does not match.
template <class C, class R, class A0, class... A>
struct FirstParameter<R (C::*)(A0, A...)> {
  using Type = A0;
};

// The device context class, named through the handler's type so that CDC needs to be
// complete only where the entry is.
template <auto F>
using DcOf = std::remove_pointer_t<typename FirstParameter<decltype(F)>::Type>;

// The handler is a template argument and not a run-time value, so every thunk has the same plain
// function signature and a map entry needs just one pointer.
template <auto F>
LRESULT CreateThunk(CCmdTarget& t, UINT, WPARAM, LPARAM l) {
  static_assert(kHasSignature<F, int(LPCREATESTRUCT)>, "int OnCreate(LPCREATESTRUCT)");
  // The handler's int is the message result: -1 from a WM_CREATE handler makes the window's
  // creation fail, so it must be passed back unchanged.
  return (HandlerObject<F>(t).*F)(reinterpret_cast<LPCREATESTRUCT>(l));
}

// Serves messages whose handlers take nothing, such as WM_CLOSE and WM_PAINT. A paint handler gets
// no device context here and has to obtain its own.
template <auto F>
LRESULT VoidThunk(CCmdTarget& t, UINT, WPARAM, LPARAM) {
  static_assert(kHasSignature<F, void()>, "void Handler()");
  (HandlerObject<F>(t).*F)();
  return 0;
}

template <auto F>
LRESULT GetDlgCodeThunk(CCmdTarget& t, UINT, WPARAM, LPARAM) {
  static_assert(kHasSignature<F, UINT()>, "UINT OnGetDlgCode()");
  // The answer is a set of DLGC_ bits that tells the dialog which keys the control wants, so it is
  // returned and not replaced by 0.
  return (HandlerObject<F>(t).*F)();
}

// The whole wParam holds the key and button flags here, unlike the wheel message, which shares it
// with the wheel distance.
template <auto F>
LRESULT MouseThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(UINT, CPoint)>, "void Handler(UINT nFlags, CPoint point)");
  (HandlerObject<F>(t).*F)(static_cast<UINT>(w), PointFromLParam(l));
  return 0;
}

template <auto F>
LRESULT MouseWheelThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, BOOL(UINT, short, CPoint)>, "BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)");
  // The distance is signed: wParam 0xFF880008 gives flags 8 and High 0xFF88, which the cast to
  // short turns into -120. Without the cast, turning the wheel back would arrive as 65416. The
  // point is in screen coordinates for this message, not client ones.
  return (HandlerObject<F>(t).*F)(Low(w), static_cast<short>(High(w)), PointFromLParam(l));
}

// lParam is split into repeat count and flags: 0xC01E0001 gives a count of 1 and flags 0xC01E. The
// flags keep their 16-bit position, so handlers test bits of the high word, not of the full
// lParam.
template <auto F>
LRESULT KeyThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(UINT, UINT, UINT)>, "void Handler(UINT nChar, UINT nRepCnt, UINT nFlags)");
  (HandlerObject<F>(t).*F)(static_cast<UINT>(w), Low(static_cast<uintptr_t>(l)), High(static_cast<uintptr_t>(l)));
  return 0;
}

// WM_SETFOCUS and WM_KILLFOCUS name the other window in wParam.
template <auto F>
LRESULT FocusThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM) {
  static_assert(kHasSignature<F, void(CWnd*)>, "void Handler(CWnd* pWnd)");
  (HandlerObject<F>(t).*F)(WndOf(w));
  return 0;
}

// WM_CAPTURECHANGED names the new capture window in lParam.
template <auto F>
LRESULT CaptureChangedThunk(CCmdTarget& t, UINT, WPARAM, LPARAM l) {
  static_assert(kHasSignature<F, void(CWnd*)>, "void OnCaptureChanged(CWnd* pWnd)");
  (HandlerObject<F>(t).*F)(WndOf(static_cast<uintptr_t>(l)));
  return 0;
}

// Width and height stay unsigned, so a width of 40000 arrives as 40000. Contrast MoveThunk, whose
// values are signed.
template <auto F>
LRESULT SizeThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(UINT, int, int)>, "void OnSize(UINT nType, int cx, int cy)");
  (HandlerObject<F>(t).*F)(static_cast<UINT>(w), Low(static_cast<uintptr_t>(l)), High(static_cast<uintptr_t>(l)));
  return 0;
}

// Positions may lie left of or above the origin, so each half goes through SHORT before it becomes
// an int: 0xFFF6 arrives as -10, not 65526.
template <auto F>
LRESULT MoveThunk(CCmdTarget& t, UINT, WPARAM, LPARAM l) {
  static_assert(kHasSignature<F, void(int, int)>, "void OnMove(int x, int y)");
  (HandlerObject<F>(t).*F)(static_cast<SHORT>(Low(static_cast<uintptr_t>(l))),
                           static_cast<SHORT>(High(static_cast<uintptr_t>(l))));
  return 0;
}

template <auto F>
LRESULT ShowWindowThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(BOOL, UINT)>, "void OnShowWindow(BOOL bShow, UINT nStatus)");
  (HandlerObject<F>(t).*F)(static_cast<BOOL>(w), static_cast<UINT>(l));
  return 0;
}

template <auto F>
LRESULT EnableThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM) {
  static_assert(kHasSignature<F, void(BOOL)>, "void OnEnable(BOOL bEnable)");
  (HandlerObject<F>(t).*F)(static_cast<BOOL>(w));
  return 0;
}

// The handler gets the sender's own structure. What a WM_WINDOWPOSCHANGING handler writes to it
// therefore changes the move or resize about to happen.
template <auto F>
LRESULT WindowPosThunk(CCmdTarget& t, UINT, WPARAM, LPARAM l) {
  static_assert(kHasSignature<F, void(WINDOWPOS*)>, "void Handler(WINDOWPOS* lpwndpos)");
  (HandlerObject<F>(t).*F)(reinterpret_cast<WINDOWPOS*>(l));
  return 0;
}

template <auto F>
LRESULT EraseBkgndThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM) {
  // DcOf comes from the handler itself, so this check fixes the result type and demands a pointer
  // parameter; the FromHandle call below is what requires a class that can be found from an HDC.
  static_assert(kHasSignature<F, BOOL(DcOf<F>*)>, "BOOL OnEraseBkgnd(CDC* pDC)");
  // A nonzero answer says the background is done; zero leaves it marked for erasing, so the
  // handler's result has to get through.
  return (HandlerObject<F>(t).*F)(DcOf<F>::FromHandle(reinterpret_cast<HDC>(w)));
}

// The minimized flag is the whole high word, so handlers should test it for nonzero and not
// compare it with TRUE.
template <auto F>
LRESULT ActivateThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(UINT, CWnd*, BOOL)>,
                "void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)");
  (HandlerObject<F>(t).*F)(Low(w), WndOf(static_cast<uintptr_t>(l)), High(w));
  return 0;
}

template <auto F>
LRESULT MouseActivateThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, int(CWnd*, UINT, UINT)>,
                "int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)");
  // The MA_ code returned decides whether the window is activated and whether the click is then
  // delivered.
  return (HandlerObject<F>(t).*F)(WndOf(w), Low(static_cast<uintptr_t>(l)), High(static_cast<uintptr_t>(l)));
}

template <auto F>
LRESULT SetCursorThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, BOOL(CWnd*, UINT, UINT)>, "BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)");
  // A TRUE answer ends the search for a cursor; FALSE lets further processing choose one.
  return (HandlerObject<F>(t).*F)(WndOf(w), Low(static_cast<uintptr_t>(l)), High(static_cast<uintptr_t>(l)));
}

// WM_CTLCOLOREDIT ... WM_CTLCOLORSTATIC all reach the one ON_WM_CTLCOLOR entry.
template <auto F>
LRESULT CtlColorThunk(CCmdTarget& t, UINT message, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, HBRUSH(DcOf<F>*, CWnd*, UINT)>,
                "HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)");
  // The control type is the distance from the first message of the range: WM_CTLCOLOREDIT gives 1
  // and WM_CTLCOLORSTATIC gives 6, matching the CTLCOLOR_ constants. This needs the number of the
  // message actually sent, so the caller must not pass the entry's WM_CTLCOLOR in its place.
  const HBRUSH brush = (HandlerObject<F>(t).*F)(DcOf<F>::FromHandle(reinterpret_cast<HDC>(w)),
                                                WndOf(static_cast<uintptr_t>(l)), message - WM_CTLCOLORMSGBOX);
  return reinterpret_cast<LRESULT>(brush);
}

// The position is sign-extended before it becomes a UINT: a high word of 0xFFFF arrives as
// 0xFFFFFFFF, which a handler that casts to int reads as -1 and not 65535.
template <auto F>
LRESULT ScrollThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(UINT, UINT, CScrollBar*)>,
                "void Handler(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)");
  // The sender may be any control (a trackbar too); handlers use it only as a CWnd.
  auto* bar = reinterpret_cast<CScrollBar*>(WndOf(static_cast<uintptr_t>(l)));
  (HandlerObject<F>(t).*F)(Low(w), static_cast<UINT>(static_cast<SHORT>(High(w))), bar);
  return 0;
}

template <auto F>
LRESULT DrawItemThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(int, LPDRAWITEMSTRUCT)>, "void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT)");
  (HandlerObject<F>(t).*F)(static_cast<int>(w), reinterpret_cast<LPDRAWITEMSTRUCT>(l));
  // TRUE reports the item as drawn; the handler returns nothing, so the thunk answers for it.
  return TRUE;
}

// The handler's real output is the structure: it writes the item's size through the pointer, and
// the sender reads it after the call returns.
template <auto F>
LRESULT MeasureItemThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, void(int, LPMEASUREITEMSTRUCT)>,
                "void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT)");
  (HandlerObject<F>(t).*F)(static_cast<int>(w), reinterpret_cast<LPMEASUREITEMSTRUCT>(l));
  return TRUE;
}

// For messages without a fixed layout: both parameters pass undecoded and the handler's result
// becomes the message's result, so the handler does its own unpacking.
template <auto F>
LRESULT MessageThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM l) {
  static_assert(kHasSignature<F, LRESULT(WPARAM, LPARAM)>, "LRESULT Handler(WPARAM, LPARAM)");
  return (HandlerObject<F>(t).*F)(w, l);
}

// Reflected entries answer nonzero when they took the message.
template <auto F>
LRESULT CtlColorReflectThunk(CCmdTarget& t, UINT message, WPARAM w, LPARAM) {
  static_assert(kHasSignature<F, HBRUSH(DcOf<F>*, UINT)>, "HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)");
  // The brush doubles as the answer: a null brush becomes 0, which counts as not having taken the
  // message.
  return reinterpret_cast<LRESULT>(
      (HandlerObject<F>(t).*F)(DcOf<F>::FromHandle(reinterpret_cast<HDC>(w)), message - WM_CTLCOLORMSGBOX));
}

template <auto F>
LRESULT CommandReflectThunk(CCmdTarget& t, UINT, WPARAM, LPARAM) {
  static_assert(kHasSignature<F, void()>, "void Handler()");
  (HandlerObject<F>(t).*F)();
  // The handler has no say in this form, so the notification always counts as taken.
  return TRUE;
}

// The _EX form lets the parent see the notification too when the handler answers FALSE.
template <auto F>
LRESULT CommandReflectExThunk(CCmdTarget& t, UINT, WPARAM, LPARAM) {
  static_assert(kHasSignature<F, BOOL()>, "BOOL Handler()");
  return (HandlerObject<F>(t).*F)();
}

// The control draws itself, so the control ID in wParam is dropped; the structure is the sender's
// own.
template <auto F>
LRESULT DrawItemReflectThunk(CCmdTarget& t, UINT, WPARAM, LPARAM l) {
  static_assert(kHasSignature<F, void(LPDRAWITEMSTRUCT)>, "void DrawItem(LPDRAWITEMSTRUCT)");
  (HandlerObject<F>(t).*F)(reinterpret_cast<LPDRAWITEMSTRUCT>(l));
  return TRUE;
}

template <auto F>
LRESULT MeasureItemReflectThunk(CCmdTarget& t, UINT, WPARAM, LPARAM l) {
  static_assert(kHasSignature<F, void(LPMEASUREITEMSTRUCT)>, "void MeasureItem(LPMEASUREITEMSTRUCT)");
  (HandlerObject<F>(t).*F)(reinterpret_cast<LPMEASUREITEMSTRUCT>(l));
  return TRUE;
}

// Decodes wParam as ScrollThunk does, including the signed position, but passes no scroll bar
// because the handler's object is the sender.
template <auto F>
LRESULT ScrollReflectThunk(CCmdTarget& t, UINT, WPARAM w, LPARAM) {
  static_assert(kHasSignature<F, void(UINT, UINT)>, "void Handler(UINT nSBCode, UINT nPos)");
  (HandlerObject<F>(t).*F)(Low(w), static_cast<UINT>(static_cast<SHORT>(High(w))));
  return TRUE;
}

}  // namespace uao::afx

// The zeros leave notification code and ID range unused. The closing comma is part of the entry,
// so entries are listed without separators. The member name must not be overloaded, since the
// template parameter could not then deduce its type.
#define UAO_ON_WM(message, thunk, memberFxn) {(message), 0, 0, 0, &::uao::afx::thunk<&ThisClass::memberFxn>},

#define ON_WM_CREATE() UAO_ON_WM(WM_CREATE, CreateThunk, OnCreate)
#define ON_WM_DESTROY() UAO_ON_WM(WM_DESTROY, VoidThunk, OnDestroy)
#define ON_WM_NCDESTROY() UAO_ON_WM(WM_NCDESTROY, VoidThunk, OnNcDestroy)
#define ON_WM_CLOSE() UAO_ON_WM(WM_CLOSE, VoidThunk, OnClose)
#define ON_WM_SIZE() UAO_ON_WM(WM_SIZE, SizeThunk, OnSize)
#define ON_WM_MOVE() UAO_ON_WM(WM_MOVE, MoveThunk, OnMove)
#define ON_WM_SHOWWINDOW() UAO_ON_WM(WM_SHOWWINDOW, ShowWindowThunk, OnShowWindow)
#define ON_WM_ENABLE() UAO_ON_WM(WM_ENABLE, EnableThunk, OnEnable)
#define ON_WM_WINDOWPOSCHANGING() UAO_ON_WM(WM_WINDOWPOSCHANGING, WindowPosThunk, OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() UAO_ON_WM(WM_WINDOWPOSCHANGED, WindowPosThunk, OnWindowPosChanged)
#define ON_WM_PAINT() UAO_ON_WM(WM_PAINT, VoidThunk, OnPaint)
#define ON_WM_ERASEBKGND() UAO_ON_WM(WM_ERASEBKGND, EraseBkgndThunk, OnEraseBkgnd)
#define ON_WM_ACTIVATE() UAO_ON_WM(WM_ACTIVATE, ActivateThunk, OnActivate)
#define ON_WM_MOUSEACTIVATE() UAO_ON_WM(WM_MOUSEACTIVATE, MouseActivateThunk, OnMouseActivate)
#define ON_WM_SETCURSOR() UAO_ON_WM(WM_SETCURSOR, SetCursorThunk, OnSetCursor)
#define ON_WM_MOUSEMOVE() UAO_ON_WM(WM_MOUSEMOVE, MouseThunk, OnMouseMove)
#define ON_WM_LBUTTONDOWN() UAO_ON_WM(WM_LBUTTONDOWN, MouseThunk, OnLButtonDown)
#define ON_WM_LBUTTONUP() UAO_ON_WM(WM_LBUTTONUP, MouseThunk, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() UAO_ON_WM(WM_LBUTTONDBLCLK, MouseThunk, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() UAO_ON_WM(WM_RBUTTONDOWN, MouseThunk, OnRButtonDown)
#define ON_WM_RBUTTONUP() UAO_ON_WM(WM_RBUTTONUP, MouseThunk, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() UAO_ON_WM(WM_RBUTTONDBLCLK, MouseThunk, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() UAO_ON_WM(WM_MBUTTONDOWN, MouseThunk, OnMButtonDown)
#define ON_WM_MBUTTONUP() UAO_ON_WM(WM_MBUTTONUP, MouseThunk, OnMButtonUp)
#define ON_WM_MOUSEWHEEL() UAO_ON_WM(WM_MOUSEWHEEL, MouseWheelThunk, OnMouseWheel)
#define ON_WM_CAPTURECHANGED() UAO_ON_WM(WM_CAPTURECHANGED, CaptureChangedThunk, OnCaptureChanged)
#define ON_WM_CANCELMODE() UAO_ON_WM(WM_CANCELMODE, VoidThunk, OnCancelMode)
#define ON_WM_CHAR() UAO_ON_WM(WM_CHAR, KeyThunk, OnChar)
#define ON_WM_KEYDOWN() UAO_ON_WM(WM_KEYDOWN, KeyThunk, OnKeyDown)
#define ON_WM_KEYUP() UAO_ON_WM(WM_KEYUP, KeyThunk, OnKeyUp)
#define ON_WM_SYSKEYDOWN() UAO_ON_WM(WM_SYSKEYDOWN, KeyThunk, OnSysKeyDown)
#define ON_WM_SYSKEYUP() UAO_ON_WM(WM_SYSKEYUP, KeyThunk, OnSysKeyUp)
#define ON_WM_SYSCHAR() UAO_ON_WM(WM_SYSCHAR, KeyThunk, OnSysChar)
#define ON_WM_GETDLGCODE() UAO_ON_WM(WM_GETDLGCODE, GetDlgCodeThunk, OnGetDlgCode)
#define ON_WM_SETFOCUS() UAO_ON_WM(WM_SETFOCUS, FocusThunk, OnSetFocus)
#define ON_WM_KILLFOCUS() UAO_ON_WM(WM_KILLFOCUS, FocusThunk, OnKillFocus)
#define ON_WM_CTLCOLOR() UAO_ON_WM(WM_CTLCOLOR, CtlColorThunk, OnCtlColor)
#define ON_WM_HSCROLL() UAO_ON_WM(WM_HSCROLL, ScrollThunk, OnHScroll)
#define ON_WM_VSCROLL() UAO_ON_WM(WM_VSCROLL, ScrollThunk, OnVScroll)
#define ON_WM_DRAWITEM() UAO_ON_WM(WM_DRAWITEM, DrawItemThunk, OnDrawItem)
#define ON_WM_MEASUREITEM() UAO_ON_WM(WM_MEASUREITEM, MeasureItemThunk, OnMeasureItem)
// The same check applies to private messages: a handler must take WPARAM and LPARAM and return
// LRESULT even if it needs none of them.
#define ON_MESSAGE(message, memberFxn) UAO_ON_WM(message, MessageThunk, memberFxn)

// Entries of a control for the messages it sent its parent.
#define ON_WM_CTLCOLOR_REFLECT() UAO_ON_WM(WM_REFLECT_BASE + WM_CTLCOLOR, CtlColorReflectThunk, CtlColor)
#define ON_WM_DRAWITEM_REFLECT() UAO_ON_WM(WM_REFLECT_BASE + WM_DRAWITEM, DrawItemReflectThunk, DrawItem)
#define ON_WM_MEASUREITEM_REFLECT() UAO_ON_WM(WM_REFLECT_BASE + WM_MEASUREITEM, MeasureItemReflectThunk, MeasureItem)
#define ON_WM_HSCROLL_REFLECT() UAO_ON_WM(WM_REFLECT_BASE + WM_HSCROLL, ScrollReflectThunk, HScroll)
#define ON_WM_VSCROLL_REFLECT() UAO_ON_WM(WM_REFLECT_BASE + WM_VSCROLL, ScrollReflectThunk, VScroll)
// Entries are told apart by notification code, while the range 0 to 0xFFFF admits any 16-bit
// control ID, since a control handles its own notifications whatever ID it was given. The cast
// lets a signed code stand in the braces, where narrowing is not allowed.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                          \
  {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(wNotifyCode), 0, 0xFFFF, \
   &::uao::afx::CommandReflectThunk<&ThisClass::memberFxn>},
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                       \
  {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(wNotifyCode), 0, 0xFFFF, \
   &::uao::afx::CommandReflectExThunk<&ThisClass::memberFxn>},
