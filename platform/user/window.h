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
// The first direct child with that identifier, in creation order.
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
// x and y are in the parent's client coordinates (screen coordinates for a top-level window).
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);

// Windows have no minimised or maximised state: every command but SW_HIDE shows.
BOOL ShowWindow(HWND hWnd, int nCmdShow);
// True when the window and all its parents have WS_VISIBLE.
BOOL IsWindowVisible(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

namespace uao::user {

// Called on the creating thread when a window exists and before it receives its first
// message, so that a class library can bind its own object to the handle and take over the
// window procedure. Returns the hook it replaces; null removes the hook.
using CreateHook = void (*)(HWND hWnd, const CREATESTRUCTA& cs);
CreateHook SetCreateHook(CreateHook hook);

}  // namespace uao::user
