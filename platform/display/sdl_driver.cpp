/*
 * Mirrors top-level windows into SDL windows and turns SDL events into queued messages. Observer
 * calls mark entries of shown_, or close and remove them; Present later brings the SDL windows in
 * line with those entries. In the other direction, Translate finds the window by its SDL id in
 * shown_ and either appends messages to pending_ or acts on the window directly. Poll hands out
 * pending_ before it asks SDL for more, and both Poll and Wait call Present before asking, so
 * changes appear when the loop runs out of input.
 */
#include "platform/display/sdl_driver.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "platform/win/code_page.h"

namespace uao::display {
namespace {

constexpr LPARAM kPressed = 1;
// Bit 30 says the key was already down, which is how a held key's repeats differ from its first
// press.
constexpr LPARAM kRepeated = 1 | (LPARAM{1} << 30);
constexpr LPARAM kReleased = 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31);
constexpr LPARAM kAltHeld = LPARAM{1} << 29;

// The virtual key of an SDL key, US layout; 0 for keys this system has no use for.
UINT VirtualKey(SDL_Keycode key) {
  // SDL names letter keys by their lower-case ASCII code and virtual keys use the upper-case one,
  // so SDLK_c becomes 'C', 0x43, whether or not Shift is held.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<UINT>(key - SDLK_F1);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    case SDLK_SEMICOLON:
      return VK_OEM_1;
    case SDLK_EQUALS:
      return VK_OEM_PLUS;
    case SDLK_COMMA:
      return VK_OEM_COMMA;
    case SDLK_MINUS:
      return VK_OEM_MINUS;
    case SDLK_PERIOD:
      return VK_OEM_PERIOD;
    case SDLK_SLASH:
      return VK_OEM_2;
    case SDLK_BACKQUOTE:
      return VK_OEM_3;
    case SDLK_LEFTBRACKET:
      return VK_OEM_4;
    case SDLK_BACKSLASH:
      return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
      return VK_OEM_6;
    case SDLK_QUOTE:
      return VK_OEM_7;
    default:
      return 0;
  }
}

// Keys whose text comes through SDL's text input rather than through TranslateMessage.
bool TypesText(SDL_Keycode key, Uint16 mod) {
  // The range covers the printable ASCII keys after the space. Return, Tab, Backspace and Escape
  // lie below it, and arrows, function and keypad keys far above, so they stay ordinary key
  // messages. Ctrl+C fails the modifier test and is sent as a key too.
  return key > SDLK_SPACE && key < 0x7F && (mod & (KMOD_CTRL | KMOD_ALT)) == 0;
}

UINT ButtonDown(Uint8 button) {
  if (button == SDL_BUTTON_RIGHT) return WM_RBUTTONDOWN;
  if (button == SDL_BUTTON_MIDDLE) return WM_MBUTTONDOWN;
  return WM_LBUTTONDOWN;
}

UINT ButtonUp(Uint8 button) {
  if (button == SDL_BUTTON_RIGHT) return WM_RBUTTONUP;
  if (button == SDL_BUTTON_MIDDLE) return WM_MBUTTONUP;
  return WM_LBUTTONUP;
}

std::string Title(HWND hWnd) {
  // One extra byte leaves room for the terminator that GetWindowTextA writes; the resize then cuts
  // the string to the characters copied. SDL takes titles in UTF-8, hence the conversion.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hWnd)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hWnd, text.data(), static_cast<int>(text.size()))));
  return win::AnsiToUtf8(text);
}

}  // namespace

SdlDriver::SdlDriver() {
  // Video stays started once it has started: shutting it down unloads the X client library,
  // and loading it again in the same process can fail, so a second driver could not start.
  static const bool kStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // The static start holds a reference that is never given back. This call takes the driver's own
  // one, which the destructor returns, so the count stays above zero between drivers.
  if (!kStarted || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("SDL video cannot start: ") + SDL_GetError());
  }
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(0, &bounds) == 0) gdi::SetScreenSize(bounds.w, bounds.h);
  SDL_StartTextInput();
  // Installed only after SDL has started: the destructor does not run when the constructor throws,
  // so a failure above must leave the previous source and observer in place.
  previousSource_ = user::SetInputSource(this);
  previousObserver_ = user::SetDisplayObserver(this);
  // Windows that are on screen already get their SDL windows at the first frame.
  for (HWND hWnd : user::TopLevelWindows()) shown_.emplace(hWnd, Shown{});
}

SdlDriver::~SdlDriver() {
  user::SetDisplayObserver(previousObserver_);
  user::SetInputSource(previousSource_);
  for (auto& [hWnd, shown] : shown_) Close(shown);
  SDL_StopTextInput();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// An unknown window gets a new entry here, already marked dirty and placed. No SDL call is made
// until Present, so many changes between two waits cost one frame.
void SdlDriver::Changed(HWND topLevel) { shown_[topLevel].dirty = true; }

void SdlDriver::Placed(HWND topLevel) {
  Shown& shown = shown_[topLevel];
  shown.placed = true;
  shown.dirty = true;
}

// Once the entry is gone, WindowOf no longer finds the SDL id, and events for it still waiting in
// SDL's queue are ignored.
void SdlDriver::Destroyed(HWND topLevel) {
  const auto it = shown_.find(topLevel);
  if (it == shown_.end()) return;
  Close(it->second);
  shown_.erase(it);
}

// The texture belongs to the renderer and the renderer to the window, so they go in that order.
// The reset clears the pointers and sets both flags again, ready for the window to be shown anew.
void SdlDriver::Close(Shown& shown) {
  if (shown.texture != nullptr) SDL_DestroyTexture(shown.texture);
  if (shown.renderer != nullptr) SDL_DestroyRenderer(shown.renderer);
  if (shown.window != nullptr) SDL_DestroyWindow(shown.window);
  shown = Shown{};
}

void SdlDriver::Sync(HWND hWnd, Shown& shown) {
  // A hidden window loses its SDL window but keeps its entry, so showing it again creates a fresh
  // one.
  if (IsWindowVisible(hWnd) == FALSE) {
    if (shown.window != nullptr) Close(shown);
    return;
  }
  RECT r{};
  GetWindowRect(hWnd, &r);
  // A window with no area still gets a size of 1 by 1, as SDL needs positive sizes.
  const int width = std::max<int>(1, r.right - r.left);
  const int height = std::max<int>(1, r.bottom - r.top);
  if (shown.window == nullptr) {
    const auto style = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE));
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a window
    // with just a border has no caption.
    if ((style & WS_CAPTION) != WS_CAPTION) {
      flags |= SDL_WINDOW_BORDERLESS;
      // An owned pop-up without a caption (a dropped-down list) stays above its owner.
      if (GetWindow(hWnd, GW_OWNER) != nullptr) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    }
    if ((style & WS_THICKFRAME) != 0) flags |= SDL_WINDOW_RESIZABLE;
    shown.window = SDL_CreateWindow(Title(hWnd).c_str(), r.left, r.top, width, height, flags);
    if (shown.window == nullptr) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    shown.renderer = SDL_CreateRenderer(shown.window, -1, 0);
    if (shown.renderer == nullptr) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
    // The SDL window was just made at the current rectangle, so there is nothing left to move, but
    // it has no frame yet and must be drawn.
    shown.placed = false;
    shown.dirty = true;
    return;
  }
  if (!shown.placed) return;
  shown.placed = false;
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(shown.window, &x, &y);
  // Position and size are set only when they differ, so a change that began with the user dragging
  // the SDL window is not sent back to SDL.
  if (x != r.left || y != r.top) SDL_SetWindowPosition(shown.window, r.left, r.top);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(shown.window, &w, &h);
  if (w != width || h != height) SDL_SetWindowSize(shown.window, width, height);
  SDL_SetWindowTitle(shown.window, Title(hWnd).c_str());
}

// Fills the back buffer without presenting it, which lets Screenshot read the frame first. The
// texture is kept from frame to frame and replaced only when the captured size changes.
void SdlDriver::Draw(HWND hWnd, Shown& shown) {
  const std::unique_ptr<gdi::Surface> pixels = user::CaptureWindow(hWnd);
  if (pixels == nullptr) return;
  if (shown.texture == nullptr || shown.textureWidth != pixels->Width() || shown.textureHeight != pixels->Height()) {
    if (shown.texture != nullptr) SDL_DestroyTexture(shown.texture);
    // The 32-bit surfaces hold 0x00RRGGBB pixels, which is SDL's RGB888.
    shown.texture = SDL_CreateTexture(shown.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      pixels->Width(), pixels->Height());
    if (shown.texture == nullptr) throw std::runtime_error(std::string("SDL texture: ") + SDL_GetError());
    shown.textureWidth = pixels->Width();
    shown.textureHeight = pixels->Height();
  }
  SDL_UpdateTexture(shown.texture, nullptr, pixels->Row(0), pixels->StrideBytes());
  SDL_RenderClear(shown.renderer);
  // Null rectangles stretch the whole texture over the whole drawable; this is where a high-DPI
  // screen scales the frame.
  SDL_RenderCopy(shown.renderer, shown.texture, nullptr, nullptr);
}

void SdlDriver::Present() {
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (IsWindow(it->first) == FALSE) {
      Close(it->second);
      it = shown_.erase(it);
      continue;
    }
    Shown& shown = it->second;
    Sync(it->first, shown);
    if (shown.window != nullptr && shown.dirty) {
      // Cleared before drawing, so a change reported while the frame is captured marks it for
      // another one instead of being lost.
      shown.dirty = false;
      Draw(it->first, shown);
      SDL_RenderPresent(shown.renderer);
    }
    ++it;
  }
}

std::unique_ptr<gdi::Surface> SdlDriver::Screenshot(HWND topLevel) {
  // Creates the SDL window if the top-level window is visible but has not been shown yet.
  Present();
  const auto it = shown_.find(topLevel);
  if (it == shown_.end() || it->second.window == nullptr) return nullptr;
  Shown& shown = it->second;
  // The back buffer is undefined once presented, so the frame is drawn again to be read.
  Draw(topLevel, shown);
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(shown.renderer, &width, &height);
  std::unique_ptr<gdi::Surface> out = gdi::Surface::Create(width, -height, 32);
  if (out == nullptr) return nullptr;
  if (SDL_RenderReadPixels(shown.renderer, nullptr, SDL_PIXELFORMAT_RGB888, out->Row(0), out->StrideBytes()) != 0) {
    throw std::runtime_error(std::string("SDL read-back: ") + SDL_GetError());
  }
  SDL_RenderPresent(shown.renderer);
  return out;
}

Uint32 SdlDriver::WindowId(HWND topLevel) const {
  const auto it = shown_.find(topLevel);
  return it != shown_.end() && it->second.window != nullptr ? SDL_GetWindowID(it->second.window) : 0;
}

HWND SdlDriver::WindowOf(Uint32 id) const {
  for (const auto& [hWnd, shown] : shown_) {
    if (shown.window != nullptr && SDL_GetWindowID(shown.window) == id) return hWnd;
  }
  return nullptr;
}

// SDL gives positions relative to its window, which shows the whole window and not just the client
// area, so the window rectangle's corner is added: (5, 7) in a window at (100, 50) is (105, 57) on
// screen. Events for an unknown window are dropped.
void SdlDriver::Mouse(UINT message, HWND hWnd, int x, int y, WPARAM wParam) {
  if (hWnd == nullptr) return;
  RECT r{};
  GetWindowRect(hWnd, &r);
  const POINT pt{r.left + x, r.top + y};
  pending_.push_back(MSG{nullptr, message, wParam, 0, user::QueueClock(), pt});
}

void SdlDriver::Key(const SDL_KeyboardEvent& key) {
  const UINT vk = VirtualKey(key.keysym.sym);
  // Presses and releases are dropped alike, so no WM_KEYUP arrives without its WM_KEYDOWN; Text
  // supplies both for the character.
  if (vk == 0 || TypesText(key.keysym.sym, key.keysym.mod)) return;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  const bool down = key.type == SDL_KEYDOWN;
  UINT message = down ? WM_KEYDOWN : WM_KEYUP;
  // Alt itself is tested by key as well as by modifier, so its release is a system key even when
  // the modifier state no longer shows it.
  if (alt || vk == VK_MENU) message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
  LPARAM lParam = down ? (key.repeat != 0 ? kRepeated : kPressed) : kReleased;
  if (alt) lParam |= kAltHeld;
  POINT pt{};
  GetCursorPos(&pt);
  pending_.push_back(MSG{nullptr, message, vk, lParam, user::QueueClock(), pt});
}

void SdlDriver::Text(const char* utf8) {
  POINT pt{};
  GetCursorPos(&pt);
  const std::u32string text = win::AnsiToUnicode(utf8, CP_UTF8);
  // One text event may carry several characters, as an input method commits them. Each UTF-16 unit
  // becomes a press and a release with the unit in lParam's high word, and characters above U+FFFF
  // send two such pairs.
  auto emit = [&](char16_t unit) {
    const LPARAM unitBits = static_cast<LPARAM>(unit) << 16;
    pending_.push_back(MSG{nullptr, WM_KEYDOWN, VK_PACKET, kPressed | unitBits, user::QueueClock(), pt});
    pending_.push_back(MSG{nullptr, WM_KEYUP, VK_PACKET, kReleased | unitBits, user::QueueClock(), pt});
  };
  for (char32_t c : text) {
    // The space bar has made its character already.
    if (c == U' ') continue;
    if (c < 0x10000) {
      emit(static_cast<char16_t>(c));
    } else {
      emit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      emit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
}

void SdlDriver::WindowEvent(const SDL_WindowEvent& event) {
  const HWND hWnd = WindowOf(event.windowID);
  if (hWnd == nullptr) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // Posted rather than sent, so the window handles it from its message loop and may refuse to
      // close.
      if (IsWindowEnabled(hWnd) != FALSE) PostMessageA(hWnd, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      RECT r{};
      GetWindowRect(hWnd, &r);
      // Equal sizes mean the event only echoes a resize made by Sync. Passing it on would set the
      // window's size again for nothing; the move below is tested for the same reason.
      if (r.right - r.left != event.data1 || r.bottom - r.top != event.data2) {
        SetWindowPos(hWnd, nullptr, 0, 0, event.data1, event.data2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    }
    case SDL_WINDOWEVENT_MOVED: {
      RECT r{};
      GetWindowRect(hWnd, &r);
      if (r.left != event.data1 || r.top != event.data2) {
        SetWindowPos(hWnd, nullptr, event.data1, event.data2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
      // The system may have discarded what the SDL window showed, so the frame is drawn again
      // although the window's own pixels have not changed.
      shown_[hWnd].dirty = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (IsWindowEnabled(hWnd) != FALSE && GetActiveWindow() != hWnd) SetActiveWindow(hWnd);
      break;
    default:
      break;
  }
}

void SdlDriver::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      Mouse(WM_MOUSEMOVE, WindowOf(event.motion.windowID), event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      Mouse(ButtonDown(event.button.button), WindowOf(event.button.windowID), event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      Mouse(ButtonUp(event.button.button), WindowOf(event.button.windowID), event.button.x, event.button.y);
      break;
    case SDL_MOUSEWHEEL: {
      const HWND hWnd = WindowOf(event.wheel.windowID);
      int x = 0;
      int y = 0;
      SDL_GetMouseState(&x, &y);
      // SDL counts whole notches: y of 2 gives 240, and y of -1 gives -120, which the cast keeps
      // as a signed 16-bit value in the high word.
      const int delta = event.wheel.y * 120;
      Mouse(WM_MOUSEWHEEL, hWnd, x, y, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(delta))));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Key(event.key);
      break;
    case SDL_TEXTINPUT:
      Text(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      WindowEvent(event.window);
      break;
    default:
      break;
  }
}

bool SdlDriver::Poll(MSG& msg) {
  // SDL is asked only when the queue is empty, which keeps messages in the order of their events.
  // Some events make no message, so the loop reads on until one does or SDL has none left; Poll
  // itself does not wait for input.
  if (pending_.empty()) {
    Present();
    SDL_Event event;
    while (pending_.empty() && SDL_PollEvent(&event) != 0) Translate(event);
  }
  if (pending_.empty()) return false;
  msg = pending_.front();
  pending_.pop_front();
  return true;
}

bool SdlDriver::Wait() {
  if (!pending_.empty()) return true;
  Present();
  SDL_Event event;
  if (SDL_WaitEvent(&event) != 0) Translate(event);
  // True even if the event made no message; the caller polls again and comes back here when there
  // is still nothing.
  return true;
}

}  // namespace uao::display
