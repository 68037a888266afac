// The viewer's input scripts: one event a line, replayed as a user would make them, for tests
// and demonstrations.
//
//   move X Y                 the mouse moves there
//   down left|right X Y      a button goes down there
//   up left|right X Y        and up
//   click X Y                move, left down, left up
//   key NAME [ctrl] [shift] [alt]   a key by its SDL name (N, Escape, Return, Left, Delete, Z)
//   text TEXT                UTF-8 text typed (the rest of the line)
//   wait MS                  input pauses
//   screenshot FILE.png      the active window's picture as the screen shows it
//   save                     what Ctrl+S does
//   window N                 later events go to the viewer window N (1 = the first opened)
//   quit                     the viewer ends
// X Y are client pixels of the active window, or page pixels with the prefix page: on the
// first (page:500 300), mapped through the view's zoom and scroll when the event is replayed.
// Lines starting with # and empty lines are skipped.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace uao::viewer {

struct ScriptEvent {
  enum class Kind { kMove, kDown, kUp, kClick, kKey, kText, kWait, kScreenshot, kSave, kWindow, kQuit };
  Kind kind = Kind::kMove;
  int line = 0;
  bool right = false;
  bool pageCoordinates = false;
  int x = 0;
  int y = 0;
  // A key's SDL keycode, and its modifiers.
  int key = 0;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  // Typed text, or the screenshot's file.
  std::string text;
  // A wait's milliseconds, or the window's number.
  int number = 0;
};

// "FILE:LINE: what is wrong".
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<ScriptEvent> ParseScript(std::istream& in, const std::string& fileName);

}  // namespace uao::viewer
