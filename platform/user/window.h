// Windows: classes, creation and destruction, the parent/child tree, text, styles and
// geometry. Every function here runs on the thread that made the window (see
// message_queue.h); a handle that names no live window makes a call fail, never crash.
#pragma once

#include "platform/win/messages.h"
#include "platform/win/types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// Asks CreateWindowExA to choose the position or the size of a top-level window.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// The wParam of WM_SIZE.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
using LPWNDCLASSA = WNDCLASSA*;

// What WM_NCCREATE and WM_CREATE carry in lParam.
struct CREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
using CREATESTRUCT = CREATESTRUCTA;
using LPCREATESTRUCTA = CREATESTRUCTA*;
using LPCREATESTRUCT = CREATESTRUCTA*;

// A class atom passed where a class name is expected.
inline LPCSTR MAKEINTATOM(ATOM atom) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(atom)); }

// Class names compare without regard to case. A name can be registered once; the atom
// returned names the class as well as its name does.
ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
// Fails while windows of the class exist.
BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass);

// Sends WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE, then WM_PARENTNOTIFY to
// the parent of a child, then shows the window if WS_VISIBLE was asked for. A child window's
// hMenu is its identifier. Null when the class is unknown, the parent is invalid, WM_NCCREATE
// answers FALSE or WM_CREATE answers -1.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
                     int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
inline HWND CreateWindowA(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth, int nHeight,
                          HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  return CreateWindowExA(0, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, hMenu, hInstance,
                         lpParam);
}

// Destroys the windows the window owns, then sends WM_DESTROY to the window and to each of
// its descendants, parents before children, then WM_NCDESTROY to them, children before
// parents. The handles are invalid afterwards and messages posted to them are dropped.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);

// The parent of a child window, the owner of a WS_POPUP window, else null.
HWND GetParent(HWND hWnd);
BOOL IsChild(HWND hWndParent, HWND hWnd);
// The first direct child with that identifier, topmost first.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);

// Indexes are the GWL_/GWLP_ ones or byte offsets into the class's cbWndExtra bytes.
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
LONG GetWindowLongA(HWND hWnd, int nIndex);
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLengthA(HWND hWnd);

// Window rectangles are in screen coordinates; a client rectangle starts at (0, 0). Only
// WS_BORDER (one pixel) and WS_EX_CLIENTEDGE (two pixels) take room from the client area:
// the frame and caption of a top-level window belong to the display.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
// The window rectangle that has the given client rectangle.
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// From one window's client coordinates to another's; a null window stands for the screen.
// Returns the offset added, x in the low word and y in the high word.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);

// What WM_WINDOWPOSCHANGING (which may change it) and WM_WINDOWPOSCHANGED carry.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

// Moves, sizes, shows or hides a window and places it in the z-order of its siblings
// (HWND_TOP, HWND_BOTTOM, or below a sibling), with WM_WINDOWPOSCHANGING before and
// WM_WINDOWPOSCHANGED after; the default procedure answers the latter with WM_SIZE and
// WM_MOVE for what changed (the flags then hold SWP_NOSIZE or SWP_NOMOVE for what did not).
// Unless SWP_NOREDRAW, the parent is invalidated where the window uncovered it and the
// window where it grew (all of it for CS_HREDRAW or CS_VREDRAW). A top-level window is
// activated unless SWP_NOACTIVATE. x and y are in the parent's client coordinates (screen
// coordinates for a top-level window).
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
// SetWindowPos without activation or z-order change.
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
BOOL BringWindowToTop(HWND hWnd);

// Position records of Get/SetWindowPlacement; the normal position is the window rectangle
// in the parent's client coordinates (screen coordinates for a top-level window).
struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
using LPWINDOWPLACEMENT = WINDOWPLACEMENT*;
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl);

// Windows have no minimised or maximised state: every command but SW_HIDE shows. Showing a
// top-level window activates it, except with SW_SHOWNA and the SW_...NOACTIVATE commands.
BOOL ShowWindow(HWND hWnd, int nCmdShow);
// True when the window and all its parents have WS_VISIBLE.
BOOL IsWindowVisible(HWND hWnd);
// Disabling sends WM_CANCELMODE to the window and takes the focus out of it.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
inline BOOL IsIconic(HWND /*hWnd*/) { return FALSE; }
inline BOOL IsZoomed(HWND /*hWnd*/) { return FALSE; }

// Siblings in z-order (GW_HWNDFIRST is the topmost), the topmost child, the owner.
HWND GetWindow(HWND hWnd, UINT uCmd);
inline HWND GetTopWindow(HWND hWnd) { return GetWindow(hWnd, GW_CHILD); }
inline HWND GetNextWindow(HWND hWnd, UINT wCmd) { return GetWindow(hWnd, wCmd); }

constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;
HWND GetAncestor(HWND hWnd, UINT gaFlags);

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// Every descendant, parents before children, siblings topmost first, until lpEnumFunc
// answers FALSE.
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);

// The deepest visible, enabled window whose rectangle holds the point (screen coordinates),
// children only within their parent's client area; null when there is none.
HWND WindowFromPoint(POINT point);
// The direct child whose window rectangle holds the point (client coordinates of the
// parent), hidden and disabled ones too; the parent itself when none does; null outside it.
HWND ChildWindowFromPoint(HWND hWndParent, POINT point);
constexpr UINT CWP_ALL = 0x0000;
constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
constexpr UINT CWP_SKIPDISABLED = 0x0002;
constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;
HWND ChildWindowFromPointEx(HWND hWndParent, POINT point, UINT uFlags);

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

namespace uao::user {

// Called on the creating thread when a window exists and before it receives its first
// message, so that a class library can bind its own object to the handle and take over the
// window procedure. Returns the hook it replaces; null removes the hook.
using CreateHook = void (*)(HWND hWnd, const CREATESTRUCTA& cs);
CreateHook SetCreateHook(CreateHook hook);

}  // namespace uao::user
