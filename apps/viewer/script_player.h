// Replays a script (script.h) through the SDL display driver: every input event is pushed into
// SDL's event queue as SDL reports a user's input, so it takes the same road into the viewer,
// its trackers, editors and dialogs. An event is pushed only when the input before it has been
// taken, so events that a modal loop (a tracker, a dialog) reads reach that loop.
//
// While it lives, the player is the message queue's input source, in front of the driver.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "apps/viewer/script.h"
#include "platform/display/sdl_driver.h"
#include "platform/user/input_source.h"

namespace uao::viewer {

// What the script needs of the viewer.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // The viewer window the script works in now (window N selects it).
  virtual HWND ViewerWindow() = 0;
  // Where a page point of that window's view is on the screen; nothing when it has no page.
  virtual std::optional<POINT> PageToScreen(POINT page) = 0;
  // Makes viewer window N (from 1) the one the script works in; false when there is none.
  virtual bool SelectWindow(int number) = 0;
  // Before each input event: when another viewer window took the activation (the window
  // system gives it to the window shown last), the script's window gets it back, as the
  // user's click into it would give it.
  virtual void Reclaim() = 0;
  // Saves the annotations of the window the script works in; false with a message shown.
  virtual bool Save() = 0;
  // Ends the viewer without asking about unsaved changes.
  virtual void Quit(int exitCode) = 0;
};

class ScriptPlayer final : public user::InputSource {
 public:
  ScriptPlayer(display::SdlDriver& driver, std::vector<ScriptEvent> events, std::string fileName, ScriptHost& host);
  ~ScriptPlayer() override;
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  bool Poll(MSG& msg) override;
  bool Wait() override;

  // Why the script stopped early ("FILE:LINE: ..."), else empty.
  const std::string& Error() const { return error_; }

 private:
  void Run(const ScriptEvent& event);
  void Fail(const ScriptEvent& event, const std::string& what);
  void Finish(int exitCode);
  // The window mouse events go to (the active one: a dialog while it is open) and the point
  // of its SDL window for the event's coordinates; false when there is none.
  bool Aim(const ScriptEvent& event, Uint32& windowId, POINT& at);
  void PushMouse(Uint32 type, Uint32 windowId, POINT at, bool right);
  void PushKey(const ScriptEvent& event);
  void PushText(const std::string& utf8);
  void Screenshot(const ScriptEvent& event);

  display::SdlDriver& driver_;
  std::vector<ScriptEvent> events_;
  std::string fileName_;
  ScriptHost& host_;
  size_t next_ = 0;
  bool finished_ = false;
  std::optional<std::chrono::steady_clock::time_point> due_;
  std::string error_;
  user::InputSource* previous_;
};

}  // namespace uao::viewer
