// What the screen shows of windows, for display drivers and tests: composed pixels of a
// window and its visible children, frames and the caret, and the notices a driver needs to
// keep a real screen up to date.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/win/types.h"

namespace uao::user {

// The window's client area as the screen shows it: its pixels, its visible children's laid
// over them (bottom to top, each clipped to its parent's client area) and a shown caret.
// 32 bits per pixel, top-down, at least 1 x 1; null for an invalid window.
std::unique_ptr<gdi::Surface> CaptureClient(HWND hWnd);
// The same over the whole window rectangle, frame included (WS_BORDER, WS_EX_CLIENTEDGE).
std::unique_ptr<gdi::Surface> CaptureWindow(HWND hWnd);

// The calling thread's top-level windows, topmost first.
std::vector<HWND> TopLevelWindows();

// Told about top-level windows; every call comes on the windows' thread, from inside the
// call that caused it, so an observer should only take note and show frames later (when
// the message loop next waits for input).
class DisplayObserver {
 public:
  virtual ~DisplayObserver() = default;
  // The pixels of the window or of something in it changed (a paint ended, a DC was
  // released, the caret moved).
  virtual void Changed(HWND topLevel) = 0;
  // The window was shown, hidden, moved or resized.
  virtual void Placed(HWND topLevel) = 0;
  // The window is being destroyed; its handle is still valid during the call.
  virtual void Destroyed(HWND topLevel) = 0;
};

// Returns the observer it replaces; null for none. The caller keeps ownership.
DisplayObserver* SetDisplayObserver(DisplayObserver* observer);

}  // namespace uao::user
