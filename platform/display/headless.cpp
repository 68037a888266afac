/*
 * Queues scripted mouse, key, wait and callback steps and hands them out as messages. The builder
 * calls append to steps_ and return the driver; nothing runs until Poll takes steps from the
 * front. Mouse targets are functions called in Poll, and their result is stored in mouse_, which
 * also gives the position of later button, wheel and key messages. Poll runs callbacks and drops
 * expired waits itself, returning at the first step that makes a message, while Wait sleeps
 * through a wait step and leaves its removal to Poll.
 */
#include "platform/display/headless.h"

#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/user/input.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"
#include "platform/win/code_page.h"
#include "platform/win/gdi_constants.h"
#include "platform/win/messages.h"

namespace uao::display {
namespace {

// The bits of a key message's lParam: repeat count 1, and for a release the previous state
// and the transition bits.
constexpr LPARAM kPressed = 1;
constexpr LPARAM kReleased = 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31);

UINT DownMessage(MouseButton b) {
  switch (b) {
    case MouseButton::kRight:
      return WM_RBUTTONDOWN;
    case MouseButton::kMiddle:
      return WM_MBUTTONDOWN;
    default:
      return WM_LBUTTONDOWN;
  }
}

UINT UpMessage(MouseButton b) {
  switch (b) {
    case MouseButton::kRight:
      return WM_RBUTTONUP;
    case MouseButton::kMiddle:
      return WM_MBUTTONUP;
    default:
      return WM_LBUTTONUP;
  }
}

}  // namespace

HeadlessDriver::Position HeadlessDriver::Screen(POINT point) {
  return [point]() -> std::optional<POINT> { return point; };
}

// The conversion happens when the step runs, so the point follows a window that has moved since
// the script was written.
HeadlessDriver::Position HeadlessDriver::Client(HWND hWnd, POINT point) {
  return [hWnd, point]() -> std::optional<POINT> {
    POINT p = point;
    if (!ClientToScreen(hWnd, &p)) return std::nullopt;
    return p;
  };
}

// Both the active window and the control are looked up when the step runs. The centre comes from
// the client size: an 80 by 20 control is hit at (40, 10).
HeadlessDriver::Position HeadlessDriver::Item(int nID) {
  return [nID]() -> std::optional<POINT> {
    const HWND item = GetDlgItem(GetActiveWindow(), nID);
    RECT r{};
    if (!GetClientRect(item, &r)) return std::nullopt;
    POINT p{r.right / 2, r.bottom / 2};
    ClientToScreen(item, &p);
    return p;
  };
}

HeadlessDriver::Position HeadlessDriver::Item(int nID, POINT point) {
  return [nID, point]() -> std::optional<POINT> {
    POINT p = point;
    if (!ClientToScreen(GetDlgItem(GetActiveWindow(), nID), &p)) return std::nullopt;
    return p;
  };
}

// Starting from the real cursor position gives a press or key scripted before the first move a
// sensible place. Nested drivers must go in reverse order of creation, since each puts back the
// source it found.
HeadlessDriver::HeadlessDriver() : previous_(user::SetInputSource(this)) { GetCursorPos(&mouse_); }

HeadlessDriver::~HeadlessDriver() { user::SetInputSource(previous_); }

HeadlessDriver& HeadlessDriver::Mouse(UINT message, Position where) {
  Step step(Step::Kind::kMouse);
  step.message = message;
  step.where = std::move(where);
  steps_.push_back(std::move(step));
  return *this;
}

HeadlessDriver& HeadlessDriver::KeyMessage(UINT message, WPARAM vk, LPARAM lParam) {
  Step step(Step::Kind::kKey);
  step.message = message;
  step.wParam = vk;
  step.lParam = lParam;
  steps_.push_back(std::move(step));
  return *this;
}

HeadlessDriver& HeadlessDriver::MoveTo(Position where) { return Mouse(WM_MOUSEMOVE, std::move(where)); }
// The null position makes Poll keep mouse_ as it is, so the button acts where the last move ended.
HeadlessDriver& HeadlessDriver::Press(MouseButton button) { return Mouse(DownMessage(button), nullptr); }
HeadlessDriver& HeadlessDriver::Release(MouseButton button) { return Mouse(UpMessage(button), nullptr); }

HeadlessDriver& HeadlessDriver::Click(Position where, MouseButton button) {
  return MoveTo(std::move(where)).Press(button).Release(button);
}

// Both ends are copied into each move, so the caller's functions need not outlive this call. A
// step count of zero or less becomes one move straight to the end.
HeadlessDriver& HeadlessDriver::Drag(const Position& from, const Position& to, int steps, MouseButton button) {
  MoveTo(from).Press(button);
  const int count = steps > 0 ? steps : 1;
  for (int i = 1; i <= count; ++i) {
    // Each move is worked out when it runs, from where both ends are then.
    MoveTo([from, to, i, count]() -> std::optional<POINT> {
      const std::optional<POINT> a = from();
      const std::optional<POINT> b = to();
      if (!a || !b) return std::nullopt;
      // Multiplying before dividing keeps the moves even and makes the last one land exactly on b:
      // from x 10 to 50 in 4 steps gives 20, 30, 40, 50.
      return POINT{a->x + (b->x - a->x) * i / count, a->y + (b->y - a->y) * i / count};
    });
  }
  return Release(button);
}

HeadlessDriver& HeadlessDriver::Wheel(int delta) {
  Step step(Step::Kind::kMouse);
  step.message = WM_MOUSEWHEEL;
  // The delta sits in the high word as a signed 16-bit value; -120 is stored there as 0xFF88.
  step.wParam = MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(delta)));
  steps_.push_back(std::move(step));
  return *this;
}

HeadlessDriver& HeadlessDriver::KeyDown(UINT vk) { return KeyMessage(WM_KEYDOWN, vk, kPressed); }
HeadlessDriver& HeadlessDriver::KeyUp(UINT vk) { return KeyMessage(WM_KEYUP, vk, kReleased); }
HeadlessDriver& HeadlessDriver::Key(UINT vk) { return KeyDown(vk).KeyUp(vk); }

HeadlessDriver& HeadlessDriver::Type(std::string_view utf8) {
  const std::u32string text = win::AnsiToUnicode(utf8, CP_UTF8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r' || c == U'\n') {
      // CR LF is one press of Return.
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      Key(VK_RETURN);
    } else if (c == U'\t') {
      Key(VK_TAB);
    } else if (c == U'\b') {
      Key(VK_BACK);
    } else {
      const auto emit = [this](char16_t unit) {
        // The UTF-16 unit travels in the high word of lParam, above the repeat count.
        const LPARAM unitBits = static_cast<LPARAM>(unit) << 16;
        KeyMessage(WM_KEYDOWN, VK_PACKET, kPressed | unitBits);
        KeyMessage(WM_KEYUP, VK_PACKET, kReleased | unitBits);
      };
      if (c < 0x10000) {
        emit(static_cast<char16_t>(c));
      } else {
        // Characters above U+FFFF go out as a surrogate pair, each half with its own press and
        // release: U+1F600 becomes 0xD83D, then 0xDE00.
        emit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        emit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      }
    }
  }
  return *this;
}

HeadlessDriver& HeadlessDriver::TypeAnsi(std::string_view text) { return Type(win::AnsiToUtf8(text)); }

HeadlessDriver& HeadlessDriver::Wait(std::chrono::milliseconds duration) {
  Step step(Step::Kind::kWait);
  step.duration = duration;
  steps_.push_back(std::move(step));
  return *this;
}

HeadlessDriver& HeadlessDriver::Then(std::function<void()> run) {
  Step step(Step::Kind::kRun);
  step.run = std::move(run);
  steps_.push_back(std::move(step));
  return *this;
}

bool HeadlessDriver::Poll(MSG& msg) {
  while (!steps_.empty()) {
    Step& step = steps_.front();
    if (step.kind == Step::Kind::kWait) {
      const auto now = std::chrono::steady_clock::now();
      // The clock starts when the step is first reached, not when it was scripted, and later polls
      // keep the same deadline.
      if (!step.due) step.due = now + step.duration;
      if (now < *step.due) return false;
      steps_.pop_front();
      continue;
    }
    if (step.kind == Step::Kind::kRun) {
      // Taken off first: the test code may run a message loop that reads the next steps.
      const std::function<void()> run = std::move(step.run);
      steps_.pop_front();
      run();
      continue;
    }
    if (step.where) {
      const std::optional<POINT> at = step.where();
      if (!at) {
        // Emptying the script first means a loop that catches the error and polls again gets no
        // further steps aimed at the wrong place.
        steps_.clear();
        throw std::runtime_error("headless script: the window a mouse step aims at does not exist");
      }
      mouse_ = *at;
    }
    msg = MSG{nullptr, step.message, step.wParam, step.lParam, user::QueueClock(), mouse_};
    steps_.pop_front();
    return true;
  }
  return false;
}

// False means the script is over. True only tells the caller to poll again: the wait step stays at
// the front for Poll to remove, and other steps are ready without sleeping.
bool HeadlessDriver::Wait() {
  if (steps_.empty()) return false;
  Step& step = steps_.front();
  if (step.kind == Step::Kind::kWait) {
    if (!step.due) step.due = std::chrono::steady_clock::now() + step.duration;
    std::this_thread::sleep_until(*step.due);
  }
  return true;
}

std::unique_ptr<gdi::Surface> HeadlessDriver::Pixels(HWND hWnd) { return user::CaptureClient(hWnd); }

COLORREF HeadlessDriver::PixelAt(HWND hWnd, int x, int y) {
  RECT client{};
  // The client rectangle starts at (0, 0), so right and bottom are its size and already lie
  // outside it.
  if (!GetClientRect(hWnd, &client) || x < 0 || y < 0 || x >= client.right || y >= client.bottom) return CLR_INVALID;
  const std::unique_ptr<gdi::Surface> pixels = user::CaptureClient(hWnd);
  return gdi::RgbToColor(pixels->GetPixel(x, y));
}

}  // namespace uao::display
