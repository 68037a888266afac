// The headless display driver: scripted input for tests, and the pixels of any window.
//
// While a driver lives it is the input source of the message queue (input_source.h). Its
// script is a list of steps (mouse moves, button presses and releases, keys, typed text,
// timed waits and test code to run) that message loops take one at a time, as a user's
// input would arrive. Positions are worked out when a step runs, so a script can aim at a
// window, or a control of the active window, that does not exist yet when it is written.
//
// When the script has run out, the queue ends every modal loop still waiting for input, as a
// lost capture or a cancelled dialog would (modal.h), and a loop that still waits after that
// fails through the watchdog: a test cannot hang. A wait step blocks the loop that asks for
// input until the time has passed; nothing ever spins.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/gdi/surface.h"
#include "platform/user/input_source.h"
#include "platform/win/types.h"

namespace uao::display {

enum class MouseButton { kLeft, kRight, kMiddle };

class HeadlessDriver final : public user::InputSource {
 public:
  // Where a step puts the mouse, in screen coordinates; empty when the target is missing,
  // which stops the script with std::runtime_error out of the message loop.
  using Position = std::function<std::optional<POINT>()>;
  static Position Screen(POINT point);
  // A point in a window's client coordinates.
  static Position Client(HWND hWnd, POINT point);
  // A point in the client coordinates of the active window's control nID; its centre
  // without a point.
  static Position Item(int nID);
  static Position Item(int nID, POINT point);

  // Installs the driver as the input source; the destructor puts the previous one back.
  HeadlessDriver();
  ~HeadlessDriver() override;
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // Script steps, appended in order; each returns the driver for chaining.
  HeadlessDriver& MoveTo(Position where);
  HeadlessDriver& Press(MouseButton button = MouseButton::kLeft);
  HeadlessDriver& Release(MouseButton button = MouseButton::kLeft);
  // Move there, press, release.
  HeadlessDriver& Click(Position where, MouseButton button = MouseButton::kLeft);
  // Move to from, press, move to `to` in `steps` even moves, release.
  HeadlessDriver& Drag(const Position& from, const Position& to, int steps = 4,
                       MouseButton button = MouseButton::kLeft);
  // One WM_MOUSEWHEEL of delta (WHEEL_DELTA 120 a notch) at the current position.
  HeadlessDriver& Wheel(int delta);
  HeadlessDriver& KeyDown(UINT vk);
  HeadlessDriver& KeyUp(UINT vk);
  // KeyDown then KeyUp.
  HeadlessDriver& Key(UINT vk);
  // UTF-8 text as typed: CR, LF and CR LF press Return, TAB Tab, BS Backspace; every other
  // character is a VK_PACKET key, which TranslateMessage turns into the character's bytes
  // in the ANSI code page (input.h).
  HeadlessDriver& Type(std::string_view utf8);
  // The same for text in the ANSI code page.
  HeadlessDriver& TypeAnsi(std::string_view text);
  HeadlessDriver& Wait(std::chrono::milliseconds duration);
  // Runs code of the test when the script gets there, on the message loop's thread.
  HeadlessDriver& Then(std::function<void()> step);

  size_t StepsLeft() const { return steps_.size(); }
  bool Exhausted() const { return steps_.empty(); }
  void Clear() { steps_.clear(); }

  // Where the scripted mouse is now, in screen coordinates.
  POINT MousePosition() const { return mouse_; }

  // The window's client area as the screen shows it (screen.h).
  static std::unique_ptr<gdi::Surface> Pixels(HWND hWnd);
  // One pixel of it; CLR_INVALID outside the client area.
  static COLORREF PixelAt(HWND hWnd, int x, int y);

  bool Poll(MSG& msg) override;
  bool Wait() override;

 private:
  struct Step {
    enum class Kind { kMouse, kKey, kWait, kRun };
    explicit Step(Kind k) : kind(k) {}
    Kind kind;
    UINT message = 0;
    Position where;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::chrono::milliseconds duration{};
    std::function<void()> run;
    std::optional<std::chrono::steady_clock::time_point> due;
  };

  HeadlessDriver& Mouse(UINT message, Position where);
  HeadlessDriver& KeyMessage(UINT message, WPARAM vk, LPARAM lParam);

  std::deque<Step> steps_;
  POINT mouse_{};
  InputSource* previous_;
};

}  // namespace uao::display
