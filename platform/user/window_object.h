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

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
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
  std::vector<HWND> children;  // in z-order, topmost first; new children go to the bottom
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  // Window rectangle in the parent's client coordinates (screen for a top-level window),
  // and the client rectangle in the same coordinates.
  RECT windowRect{};
  RECT clientRect{};
  std::thread::id thread;
  bool destroying = false;

  // The client area's pixels (paint.h), sized to the client area and at least 1 x 1.
  std::unique_ptr<gdi::Surface> surface;
  // What must be painted, in client coordinates, and whether WM_ERASEBKGND comes first.
  gdi::Region update;
  bool erasePending = false;
  // The one DC of a CS_OWNDC window, made when first asked for.
  HDC ownDc = nullptr;
};

// The live window of the calling thread named by a handle, else null.
Window* FindWindowObject(HWND hWnd);

// Every live window of the calling thread, oldest first.
std::vector<HWND> AllWindows();

// The calling thread's top-level windows, topmost first.
std::vector<HWND>& TopLevels();
HWND TopLevelOf(HWND hWnd);
// The screen position of the window's client origin.
POINT ClientOrigin(const Window& w);

// A new window object with a fresh handle (null when the table is full), and its release
// after WM_NCDESTROY.
Window* AllocateWindow();
void FreeWindow(HWND hWnd);

// The class registered under a name or atom, else null.
std::shared_ptr<WindowClass> FindClass(LPCSTR nameOrAtom);

// Sets the window rectangle (parent's client coordinates), lets the procedure compute the
// client area (WM_NCCALCSIZE) and fits the pixels to it. False when the procedure
// destroyed the window.
bool PlaceWindow(HWND hWnd, const RECT& windowRect);
// Shows or hides without WM_SHOWWINDOW, invalidating what the change uncovers.
void SetShown(HWND hWnd, bool show);

// The client rectangle left inside a window rectangle by the window's borders.
RECT ClientRectFor(DWORD style, DWORD exStyle, const RECT& windowRect);

// Drops the queued messages of a window being destroyed.
void PurgeMessages(HWND hWnd);

// Gives the window a surface of its client size, keeping the pixels that still fit and
// moving its DCs over; after WM_NCCALCSIZE and whenever the client size changes.
void FitSurface(Window& w);
// Lets the window's DCs draw nowhere, for a window that is going away.
void OrphanDcs(HWND hWnd);

// Moves the focus and activation out of the tree of a window that is being hidden or
// destroyed; a destroyed tree also gives up the capture and the caret.
void LeaveTree(HWND hWnd, bool destroying);

// Marks the pixels of the window's top-level window as changed for the display.
void NotifyChanged(HWND hWnd);
void NotifyPlaced(HWND hWnd);
void NotifyDestroyed(HWND hWnd);

}  // namespace uao::user::detail
