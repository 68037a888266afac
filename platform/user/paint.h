// Painting: window device contexts, update regions, WM_PAINT with BeginPaint/EndPaint,
// WM_ERASEBKGND, and the system colours.
//
// Every window keeps the pixels of its client area in a surface of its own (32 bits per
// pixel), and a DC of the window draws there: a window never draws outside itself, and a
// parent's drawing never covers its children. What the screen shows is each window's pixels
// with its visible children laid over them (screen.h). When a child paints, its update area
// first takes on what lies beneath it, so a child that paints no background of its own shows
// its parent through.
//
// Invalidating a window that lacks WS_CLIPCHILDREN invalidates the children under the area
// too, and UpdateWindow paints them after their parent, so a see-through child is painted
// again over what its parent painted. WM_PAINT comes only when no posted message, input or
// quit is waiting, to visible windows, parents before children.
#pragma once

#include "platform/win/messages.h"
#include "platform/win/types.h"

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// GetDCEx flags.
constexpr DWORD DCX_WINDOW = 0x00000001;
constexpr DWORD DCX_CACHE = 0x00000002;
constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
constexpr DWORD DCX_PARENTCLIP = 0x00000020;
constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
constexpr DWORD DCX_LOCKWINDOWUPDATE = 0x00000400;

// RedrawWindow flags.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// A DC of the window's client area with default attributes; the same DC every time for a
// CS_OWNDC window. A null window gives the screen's information DC. Each DC is given back
// with ReleaseDC, never with DeleteDC.
HDC GetDC(HWND hWnd);
// As GetDC; hrgnClip (client coordinates) is intersected with (DCX_INTERSECTRGN) or taken
// out of (DCX_EXCLUDERGN) the DC's clip. Fails for DCX_WINDOW: the frame belongs to the
// display and cannot be drawn on.
HDC GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags);
// 1 when the DC was the window's and is released (an own DC stays), else 0.
int ReleaseDC(HWND hWnd, HDC hDC);
// The window of a DC from GetDC, GetDCEx or BeginPaint, else null.
HWND WindowFromDC(HDC hDC);

// Sends WM_ERASEBKGND when the update region asked for erasing (fErase tells whether the
// window still has to erase), validates the update region and gives a DC clipped to it.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// A null rectangle stands for the whole client area; a null window for every top-level
// window. Hidden windows collect no update region: showing one invalidates all of it.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL ValidateRgn(HWND hWnd, HRGN hRgn);
// The bounding box of the update region; FALSE when it is empty. bErase sends
// WM_ERASEBKGND now when erasing is pending.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Copies the update region (client coordinates) into hRgn; answers its kind (NULLREGION,
// SIMPLEREGION, COMPLEXREGION) or ERROR. bErase as for GetUpdateRect.
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
// Sends WM_PAINT now to the window, and to the children that its invalidation reaches, when
// their update regions are not empty.
BOOL UpdateWindow(HWND hWnd);
// The flags choose invalidation or validation, erasing, the children reached (default: all
// those under windows without WS_CLIPCHILDREN) and immediate painting. RDW_INTERNALPAINT and
// RDW_FRAME have no effect here.
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);

// The colours of the classic scheme; brushes of GetSysColorBrush are stock objects.
DWORD GetSysColor(int nIndex);
HBRUSH GetSysColorBrush(int nIndex);
