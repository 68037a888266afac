// The thread's message queue and the sending of messages.
//
// All windows live on one user-interface thread. Messages can be posted to a window and sent
// to it only from the thread that made it; a call from another thread fails as a call on an
// invalid handle does. A sent message is a direct, re-entrant call of the window procedure.
//
// GetMessageA and PeekMessageA take, in this order: posted messages, input from the input
// source (input_source.h), the WM_QUIT of PostQuitMessage, then WM_PAINT for a window that
// needs painting (paint.h; it stays until the window is validated). When nothing is
// waiting, GetMessageA waits on the input source; when the source says that no input will
// ever come, GetMessageA ends the modal state waiting for it (modal.h), else returns 0 with
// a WM_QUIT message, so every message loop ends.
#pragma once

#include "platform/user/window.h"
#include "platform/win/messages.h"
#include "platform/win/types.h"

// The hWnd filter of GetMessageA and PeekMessageA that takes only messages of no window.
inline HWND const HWND_THREADMESSAGES = reinterpret_cast<HWND>(intptr_t{-1});

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// A null hWnd posts a message of no window to the thread's own queue.
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);

// A null hWnd takes messages of every window of the thread and of none; HWND_THREADMESSAGES
// only those of none; a window only its own. Filters of 0 and 0 take every message; WM_QUIT
// passes every filter. Returns 0 for WM_QUIT, -1 for an invalid window, else 1.
BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
LRESULT DispatchMessageA(const MSG* lpMsg);

// Time (milliseconds since the queue's clock started) and cursor position in screen
// coordinates (packed as signed words) of the message retrieved last.
LONG GetMessageTime();
DWORD GetMessagePos();
