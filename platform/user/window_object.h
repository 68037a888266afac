// The window objects behind window handles, for the files of this layer only.
//
// A handle packs a slot index and the slot's generation, so a handle of a destroyed window
// stays invalid when its slot is reused. Window objects never move while they live; code
// that sends messages must look its window up again afterwards, because the procedure may
// have destroyed it.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/user/window.h"
#include "platform/win/types.h"

namespace uao::user::detail {

struct WindowClass {
  WNDCLASSA info{};
  std::string name;
  ATOM atom = 0;
  int liveWindows = 0;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HINSTANCE instance = nullptr;
  std::string text;
  HWND parent = nullptr;       // of a child window
  HWND owner = nullptr;        // of a top-level window
  std::vector<HWND> children;  // in creation order
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  // Window rectangle in the parent's client coordinates (screen for a top-level window),
  // and the client rectangle in the same coordinates.
  RECT windowRect{};
  RECT clientRect{};
  std::thread::id thread;
  bool destroying = false;
};

// The live window of the calling thread named by a handle, else null.
Window* FindWindowObject(HWND hWnd);

// Every live window of the calling thread, oldest first.
std::vector<HWND> AllWindows();

// A new window object with a fresh handle (null when the table is full), and its release
// after WM_NCDESTROY.
Window* AllocateWindow();
void FreeWindow(HWND hWnd);

// The class registered under a name or atom, else null.
std::shared_ptr<WindowClass> FindClass(LPCSTR nameOrAtom);

// The client rectangle left inside a window rectangle by the window's borders.
RECT ClientRectFor(DWORD style, DWORD exStyle, const RECT& windowRect);

// Drops the queued messages of a window being destroyed.
void PurgeMessages(HWND hWnd);

}  // namespace uao::user::detail
