// The SDL2 display driver: every visible top-level window is a real SDL window, and SDL's
// mouse, keyboard, text-input (IME) and window events become the thread's input.
//
// While the driver lives it is the input source of the message queue and the observer of
// the screen (screen.h). Frames are shown when the message loop next waits for input, after
// the paints that changed them. Windows are laid out in SDL's window coordinates (points);
// on a high-DPI screen a window's pixels are scaled to the drawable. Resizing or moving an
// SDL window moves the window, and closing it sends WM_CLOSE (not to a disabled window, the
// owner of a modal dialog).
//
// Typed text arrives through SDL's text input, as VK_PACKET keys that TranslateMessage turns
// into WM_CHAR messages of the ANSI code page (a double-byte character as two). Keys that
// type text therefore send no WM_KEYDOWN of their own unless Ctrl or Alt is held; the space
// bar does, for the controls that act on it, and its text is not typed twice.
//
// Message boxes stay with the recording default of message_box.h; a host that shows them on
// screen calls uao::UseDialogMessageBoxes() (platform/afx/message_box_dialogs.h).
#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <memory>

#include "platform/gdi/surface.h"
#include "platform/user/input_source.h"
#include "platform/user/screen.h"
#include "platform/win/types.h"

namespace uao::display {

class SdlDriver final : public user::InputSource, public user::DisplayObserver {
 public:
  // Starts SDL's video; std::runtime_error with SDL's reason when it cannot.
  SdlDriver();
  ~SdlDriver() override;
  SdlDriver(const SdlDriver&) = delete;
  SdlDriver& operator=(const SdlDriver&) = delete;

  bool Poll(MSG& msg) override;
  // Shows what changed, then blocks until SDL has an event.
  bool Wait() override;

  void Changed(HWND topLevel) override;
  void Placed(HWND topLevel) override;
  void Destroyed(HWND topLevel) override;

  // Brings the SDL windows in line with the windows and shows the frames that changed.
  void Present();
  // What the SDL window of a top-level window shows, read back from its renderer at the
  // drawable's size; null when the window has no SDL window.
  std::unique_ptr<gdi::Surface> Screenshot(HWND topLevel);
  // The SDL window id of a top-level window, 0 when it has none; for tests that push
  // SDL events as a user would make them.
  Uint32 WindowId(HWND topLevel) const;

 private:
  struct Shown {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    bool dirty = true;
    bool placed = true;
  };

  void Sync(HWND hWnd, Shown& shown);
  void Draw(HWND hWnd, Shown& shown);
  void Close(Shown& shown);
  HWND WindowOf(Uint32 id) const;
  void Translate(const SDL_Event& event);
  void Mouse(UINT message, HWND hWnd, int x, int y, WPARAM wParam = 0);
  void Key(const SDL_KeyboardEvent& key);
  void Text(const char* utf8);
  void WindowEvent(const SDL_WindowEvent& event);

  std::map<HWND, Shown> shown_;
  std::deque<MSG> pending_;
  user::InputSource* previousSource_ = nullptr;
  user::DisplayObserver* previousObserver_ = nullptr;
};

}  // namespace uao::display
