// Input state of the user-interface thread: keyboard focus and the active window, mouse
// capture, key states, cursors and the caret.
//
// Mouse input goes to the capture window when there is one, else to the deepest visible,
// enabled window under the cursor, in its client coordinates with MK_* flags. Before the
// message is handed out the window gets WM_MOUSEACTIVATE (a button press in a window that is
// not active) and WM_SETCURSOR (when nothing holds the capture). Key messages go to the
// focus window, else to the active window.
#pragma once

#include "platform/win/messages.h"
#include "platform/win/types.h"

// The virtual key of typed text: TranslateMessage turns it into the WM_CHAR messages of the
// UTF-16 unit held in bits 16 to 31 of lParam, one per byte of the ANSI code page (lead byte
// first), so a double-byte character arrives as two WM_CHAR messages. A unit that the code
// page cannot hold (or half of a surrogate pair) makes no character but a MessageBeep.
constexpr UINT VK_PACKET = 0xE7;

// SetFocus sends WM_KILLFOCUS to the old focus window, then WM_SETFOCUS to the new one, and
// activates the new one's top-level window first. Null takes the focus away. Returns the
// previous focus window.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
// Activation of top-level windows: WM_ACTIVATE to the window losing it (WA_INACTIVE) and to
// the window gaining it; the default procedure gives a newly active window the focus.
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hWnd);

// The window losing the capture gets WM_CAPTURECHANGED with the new capture window in lParam.
HWND SetCapture(HWND hWnd);
HWND GetCapture();
BOOL ReleaseCapture();

// The state of a key as of the message retrieved last (GetKeyState) or of the input read
// last from the driver (GetAsyncKeyState): bit 15 down, bit 0 toggled.
SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);
BOOL GetKeyboardState(BYTE* lpKeyState);
BOOL SetKeyboardState(const BYTE* lpKeyState);

// Posts WM_CHAR (WM_SYSCHAR) messages for a key down that makes characters (US layout),
// VK_PACKET included. Nonzero for every key message, as the platform answers.
BOOL TranslateMessage(const MSG* lpMsg);

// The standard cursors only: LoadCursorA(nullptr, IDC_...). A module's own cursor
// resources do not exist here, so asking for one gives null.
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
inline HCURSOR LoadCursorA(HINSTANCE hInstance, WORD idCursor) {
  return LoadCursorA(hInstance, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(idCursor)));
}
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR hCursor);
int ShowCursor(BOOL bShow);
// Screen coordinates. SetCursorPos moves the cursor without making a mouse message.
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int x, int y);

// One caret for the thread. It starts hidden; a width or height of 0 takes 1 pixel and
// the line height respectively of a thin caret. Shown carets are drawn inverted over the
// window's pixels when the screen is composed (screen.h), without blinking.
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
// Client coordinates of the caret's window.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT uMSeconds);

namespace uao::user {

// The IDC_ number of a standard cursor, else 0.
UINT CursorShape(HCURSOR hCursor);

}  // namespace uao::user
