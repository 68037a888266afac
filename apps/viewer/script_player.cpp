/*
 * Feeds a parsed script into the viewer's message loop as an input source placed in front of the
 * SDL driver. Poll hands out what the driver already holds and runs the next script event only
 * when the driver has nothing; most events push SDL events, which the driver then turns into
 * messages. A wait sets due_, which holds back both Poll and Wait until the time has come. Finish
 * and Fail end the script, and from then on both calls simply pass through to the driver.
 */
#include "apps/viewer/script_player.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "apps/viewer/screenshot.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"

namespace uao::viewer {
namespace {

using Kind = ScriptEvent::Kind;

// The top-level window input goes to: the active one (a dialog while it is open), else the
// viewer window.
HWND ActiveTopLevel(HWND viewer) {
  HWND active = GetActiveWindow();
  // No window of this thread may be active, so the script's own viewer window stands in.
  if (active == nullptr) active = viewer;
  // GetParent names the owner of a pop-up; only child windows climb.
  while (active != nullptr && (static_cast<DWORD>(GetWindowLongA(active, GWL_STYLE)) & WS_CHILD) != 0) {
    active = GetParent(active);
  }
  return active;
}

// Accepts 0x21 to 0x7E. The space is left out because the driver takes it as a key, Delete is
// 0x7F, and SDL's codes for arrows and function keys lie far above.
bool IsPrintable(SDL_Keycode key) { return key > SDLK_SPACE && key < 0x7F; }

}  // namespace

ScriptPlayer::ScriptPlayer(display::SdlDriver& driver, std::vector<ScriptEvent> events, std::string fileName,
                           ScriptHost& host)
    : driver_(driver), events_(std::move(events)), fileName_(std::move(fileName)), host_(host) {
  // The source replaced here is put back by the destructor, so nested players must be destroyed in
  // reverse order of their creation.
  previous_ = user::SetInputSource(this);
}

ScriptPlayer::~ScriptPlayer() { user::SetInputSource(previous_); }

bool ScriptPlayer::Poll(MSG& msg) {
  // One script event can push several SDL events (a click pushes three), and these are drained
  // before the script moves on.
  if (driver_.Poll(msg)) return true;
  // Events that bring no message, such as a window selection, fall through to the next one in the
  // same call.
  while (!finished_) {
    if (due_.has_value()) {
      if (std::chrono::steady_clock::now() < *due_) return false;
      due_.reset();
    }
    // Running off the end of the script counts as a quit with exit code 0.
    if (next_ == events_.size()) {
      Finish(0);
      break;
    }
    // The index moves on before the event runs, so a Poll made from inside Run, as by a modal
    // loop, continues with the following event instead of repeating this one.
    Run(events_[next_++]);
    if (driver_.Poll(msg)) return true;
  }
  return false;
}

// Returning true sends the caller back to Poll; only a finished script may block in the driver.
bool ScriptPlayer::Wait() {
  if (!finished_ && due_.has_value()) {
    // What has been drawn so far is shown for the length of the pause.
    driver_.Present();
    // The display's events go on being read while the script waits, so that other programs
    // asking for this one's clipboard get their answer.
    while (std::chrono::steady_clock::now() < *due_) {
      SDL_PumpEvents();
      // Sleeps in slices of at most 5 ms: with 12 ms left, about 5, 5 and 2. If the time runs out
      // after the loop's check, the duration is negative and sleep_for returns at once.
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
          std::chrono::milliseconds(5), *due_ - std::chrono::steady_clock::now()));
    }
    // due_ stays set here; Poll sees that it has passed and clears it.
    return true;
  }
  // More script is ready to run, and blocking in the driver could wait for user input that never
  // comes.
  if (!finished_) return true;
  return driver_.Wait();
}

void ScriptPlayer::Finish(int exitCode) {
  // Set before the host is called, so that a Poll made while it quits runs no further events.
  finished_ = true;
  host_.Quit(exitCode);
}

// Ends the script with exit code 1; the events after the failed one are not run.
void ScriptPlayer::Fail(const ScriptEvent& event, const std::string& what) {
  error_ = fileName_ + ":" + std::to_string(event.line) + ": " + what;
  Finish(1);
}

// Takes the point from client or page coordinates to the screen, then to the window's own origin.
// Nothing is pushed here, so a false result leaves the queue untouched.
bool ScriptPlayer::Aim(const ScriptEvent& event, Uint32& windowId, POINT& at) {
  const HWND viewer = host_.ViewerWindow();
  if (viewer == nullptr) return false;
  HWND top = nullptr;
  POINT screen{};
  if (event.pageCoordinates) {
    const std::optional<POINT> point = host_.PageToScreen(POINT{event.x, event.y});
    if (!point.has_value()) return false;
    screen = *point;
    // Page points go to the viewer window even while a dialog is active, as only the viewer has a
    // page.
    top = viewer;
  } else {
    top = ActiveTopLevel(viewer);
    screen = POINT{event.x, event.y};
    ClientToScreen(top, &screen);
  }
  // The SDL window is made when the frame is first shown.
  driver_.Present();
  windowId = driver_.WindowId(top);
  // SDL numbers its windows from 1, so 0 means there is no window to address.
  if (windowId == 0) return false;
  RECT r{};
  GetWindowRect(top, &r);
  // Measured from the outer corner, frame included: with the window at (100, 100) and its client
  // area at (103, 126), client point (10, 20) is (113, 146) on the screen and (13, 46) here.
  at = POINT{screen.x - r.left, screen.y - r.top};
  return true;
}

void ScriptPlayer::PushMouse(Uint32 type, Uint32 windowId, POINT at, bool right) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = windowId;
    e.motion.x = at.x;
    e.motion.y = at.y;
  } else {
    e.button.windowID = windowId;
    e.button.button = right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    // Each press is reported as a single click, however quickly it follows another.
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
  }
  SDL_PushEvent(&e);
}

void ScriptPlayer::PushKey(const ScriptEvent& event) {
  Uint16 mod = KMOD_NONE;
  // Captures mod by reference, so each key event carries the modifier state at the moment it is
  // pushed.
  const auto push = [&](Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  };
  // Modifiers go down first and up last, each with the state it leaves, as SDL reports them.
  const std::pair<bool, std::pair<SDL_Keycode, Uint16>> modifiers[] = {{event.ctrl, {SDLK_LCTRL, KMOD_LCTRL}},
                                                                       {event.shift, {SDLK_LSHIFT, KMOD_LSHIFT}},
                                                                       {event.alt, {SDLK_LALT, KMOD_LALT}}};
  // For Ctrl+Shift+Z the state grows from Ctrl to Ctrl+Shift before Z goes down; the reverse loop
  // below releases Shift first, leaving Ctrl, and then Ctrl, leaving none.
  for (const auto& [held, key] : modifiers) {
    if (!held) continue;
    mod = static_cast<Uint16>(mod | key.second);
    push(SDL_KEYDOWN, key.first);
  }
  const auto sym = static_cast<SDL_Keycode>(event.key);
  push(SDL_KEYDOWN, sym);
  // A key that types a character also makes SDL's text event.
  if (IsPrintable(sym) && !event.ctrl && !event.alt) {
    char c = static_cast<char>(sym);
    // SDL keycodes for letters are lower case, so Shift has to be applied by hand: n types N.
    if (event.shift && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    PushText(std::string(1, c));
  }
  push(SDL_KEYUP, sym);
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
    if (!it->first) continue;
    mod = static_cast<Uint16>(mod & ~it->second.second);
    push(SDL_KEYUP, it->second.first);
  }
}

void ScriptPlayer::PushText(const std::string& utf8) {
  // SDL's text events hold a few bytes each; text is cut between characters. A space is the
  // space bar, which the driver takes as a key rather than as text.
  constexpr size_t kMaxBytes = sizeof(SDL_TextInputEvent::text) - 1;
  for (size_t begin = 0; begin < utf8.size();) {
    if (utf8[begin] == ' ') {
      for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_SPACE;
        e.key.keysym.scancode = SDL_SCANCODE_SPACE;
        SDL_PushEvent(&e);
      }
      ++begin;
      continue;
    }
    // The piece ends at the nearest of the string's end, the buffer's limit and the next space;
    // find gives npos, the largest size_t, when no space is left. If the cut lands on a UTF-8
    // continuation byte it moves back to the character's first byte: a two-byte character at
    // offsets 30 and 31 with a limit of 31 is left whole for the next piece.
    size_t end = std::min<size_t>({utf8.size(), begin + kMaxBytes, utf8.find(' ', begin)});
    while (end < utf8.size() && end > begin && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // At most kMaxBytes are copied into the zeroed event, so a terminating zero remains.
    std::memcpy(e.text.text, utf8.data() + begin, end - begin);
    SDL_PushEvent(&e);
    begin = end;
  }
}

void ScriptPlayer::Screenshot(const ScriptEvent& event) {
  const HWND viewer = host_.ViewerWindow();
  const HWND top = viewer == nullptr ? nullptr : ActiveTopLevel(viewer);
  if (top == nullptr) return Fail(event, "no window to take a screenshot of");
  // Whatever waits to be painted is painted first, as the screen would show it.
  for (HWND w : user::TopLevelWindows()) RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const std::unique_ptr<gdi::Surface> picture = driver_.Screenshot(top);
  if (picture == nullptr) return Fail(event, "the window is not on the screen");
  // A picture that cannot be written becomes a script error here, instead of an exception passing
  // up through the message loop.
  try {
    WritePng(*picture, event.text);
  } catch (const std::exception& e) {
    Fail(event, e.what());
  }
}

void ScriptPlayer::Run(const ScriptEvent& event) {
  Uint32 windowId = 0;
  POINT at{};
  // Relies on the order of Kind: the values from kMove to kText are the input events. A new kind
  // has to be declared on the right side of kText.
  if (event.kind <= Kind::kText) host_.Reclaim();
  switch (event.kind) {
    case Kind::kMove:
    case Kind::kDown:
    case Kind::kUp:
    case Kind::kClick:
      if (!Aim(event, windowId, at)) return Fail(event, "no window to take the mouse event");
      // The pointer is moved first for button events too, so a press or release happens with the
      // mouse already at its point.
      PushMouse(SDL_MOUSEMOTION, windowId, at, false);
      if (event.kind == Kind::kDown || event.kind == Kind::kClick) {
        PushMouse(SDL_MOUSEBUTTONDOWN, windowId, at, event.right);
      }
      if (event.kind == Kind::kUp || event.kind == Kind::kClick)
        PushMouse(SDL_MOUSEBUTTONUP, windowId, at, event.right);
      return;
    case Kind::kKey:
      if (GetFocus() == nullptr && GetActiveWindow() == nullptr) return Fail(event, "no window to take the key");
      return PushKey(event);
    case Kind::kText:
      if (GetFocus() == nullptr && GetActiveWindow() == nullptr) return Fail(event, "no window to take the text");
      return PushText(event.text);
    case Kind::kWait:
      // Only sets the deadline; Poll and Wait do the waiting, so the message loop is not blocked
      // here.
      due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(event.number);
      return;
    case Kind::kScreenshot:
      return Screenshot(event);
    case Kind::kSave:
      if (!host_.Save()) Fail(event, "the annotations could not be saved");
      return;
    case Kind::kWindow:
      if (!host_.SelectWindow(event.number)) Fail(event, "there is no viewer window " + std::to_string(event.number));
      return;
    case Kind::kQuit:
      return Finish(0);
  }
}

}  // namespace uao::viewer
