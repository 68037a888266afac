/*
 * Parses a script of input events, one command a line, into a list of ScriptEvent. ParseScript
 * skips blank and comment lines and gives each remaining line its own LineParser; ParseLine reads
 * the command word and then pulls the arguments that command takes. Errors go through
 * LineParser::Fail, whose exception carries the file name and line number and ends the whole
 * parse, so a caller never gets part of a list.
 */
#include "apps/viewer/script.h"

#include <SDL.h>

#include <charconv>
#include <sstream>

namespace uao::viewer {
namespace {

// Reads one line from left to right; each call consumes what it returns, so calls must follow the
// order of the arguments. The file name is held by reference and must outlive the parser.
class LineParser {
 public:
  LineParser(const std::string& fileName, int line, const std::string& text)
      : fileName_(fileName), line_(line), in_(text) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw ScriptError(fileName_ + ":" + std::to_string(line_) + ": " + what);
  }

  std::string Word(const char* what) {
    std::string word;
    if (!(in_ >> word)) Fail(std::string("expected ") + what);
    return word;
  }

  int Number(const char* what, int min, int max) {
    const std::string word = Word(what);
    return ToNumber(word, what, min, max);
  }

  // The whole word has to be a number within min and max, both included. For "12px" the conversion
  // stops at the "p", short of the word's end, and the line is refused.
  int ToNumber(const std::string& word, const char* what, int min, int max) const {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < min || value > max) {
      Fail(std::string("expected ") + what + ", got '" + word + "'");
    }
    return value;
  }

  // The prefix stands on x alone but covers both numbers: "page:120 40" sets pageCoordinates with
  // x 120 and y 40.
  void Point(ScriptEvent& event) {
    std::string x = Word("an x coordinate");
    if (x.starts_with("page:")) {
      event.pageCoordinates = true;
      x.erase(0, 5);
    }
    event.x = ToNumber(x, "an x coordinate", -100000, 1000000);
    event.y = Number("a y coordinate", -100000, 1000000);
  }

  void Button(ScriptEvent& event) {
    const std::string button = Word("left or right");
    if (button != "left" && button != "right") Fail("expected left or right, got '" + button + "'");
    event.right = button == "right";
  }

  // Leading blanks are dropped and inner ones kept; the result is empty when nothing is left.
  std::string Rest() {
    std::string rest;
    std::getline(in_ >> std::ws, rest);
    return rest;
  }

  // The rest of the line after the one space that ends the command, spaces kept.
  std::string Typed() {
    std::string rest;
    // Takes away a single space, so two spaces after the command leave one at the start of the
    // typed text.
    if (in_.peek() == ' ') in_.get();
    std::getline(in_, rest);
    return rest;
  }

  // Refuses leftover words, so a surplus argument is reported instead of silently ignored.
  void End() {
    std::string extra;
    if (in_ >> extra) Fail("unexpected '" + extra + "'");
  }

 private:
  const std::string& fileName_;
  int line_;
  std::istringstream in_;
};

// Commands with a fixed number of arguments fall through to End at the bottom. Those that take the
// rest of the line (key, text, screenshot) return from their own branch, having consumed it.
ScriptEvent ParseLine(LineParser& p, int line) {
  ScriptEvent event;
  event.line = line;
  const std::string command = p.Word("a command");
  using Kind = ScriptEvent::Kind;
  if (command == "move" || command == "click") {
    event.kind = command == "move" ? Kind::kMove : Kind::kClick;
    p.Point(event);
  } else if (command == "down" || command == "up") {
    event.kind = command == "down" ? Kind::kDown : Kind::kUp;
    p.Button(event);
    p.Point(event);
  } else if (command == "key") {
    event.kind = Kind::kKey;
    const std::string name = p.Word("a key name");
    event.key = SDL_GetKeyFromName(name.c_str());
    if (event.key == SDLK_UNKNOWN) p.Fail("unknown key '" + name + "'");
    // Cuts one modifier off the front on each pass: "ctrl shift" yields "ctrl", leaves "shift",
    // and then finds no space and empties the word to stop. Doubled or trailing spaces give an
    // empty modifier, which is skipped.
    for (std::string word = p.Rest(); !word.empty();) {
      const size_t space = word.find(' ');
      const std::string modifier = word.substr(0, space);
      if (modifier == "ctrl") {
        event.ctrl = true;
      } else if (modifier == "shift") {
        event.shift = true;
      } else if (modifier == "alt") {
        event.alt = true;
      } else if (!modifier.empty()) {
        p.Fail("expected ctrl, shift or alt, got '" + modifier + "'");
      }
      word = space == std::string::npos ? std::string() : word.substr(space + 1);
    }
    return event;
  } else if (command == "text") {
    event.kind = Kind::kText;
    event.text = p.Typed();
    if (event.text.empty()) p.Fail("expected text to type");
    return event;
  } else if (command == "wait") {
    event.kind = Kind::kWait;
    event.number = p.Number("milliseconds", 0, 60000);
  } else if (command == "screenshot") {
    event.kind = Kind::kScreenshot;
    // Taking the rest of the line allows spaces in the name, as in "screenshot my page.png".
    event.text = p.Rest();
    if (!event.text.ends_with(".png")) p.Fail("expected a file name ending in .png");
    return event;
  } else if (command == "save") {
    event.kind = Kind::kSave;
  } else if (command == "window") {
    event.kind = Kind::kWindow;
    event.number = p.Number("a window number", 1, 64);
  } else if (command == "quit") {
    event.kind = Kind::kQuit;
  } else {
    p.Fail("unknown command '" + command + "'");
  }
  p.End();
  return event;
}

}  // namespace

std::vector<ScriptEvent> ParseScript(std::istream& in, const std::string& fileName) {
  std::vector<ScriptEvent> events;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    // Lines ending in CR LF keep the CR after getline; left in place it would become part of typed
    // text or spoil the .png test.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const size_t first = text.find_first_not_of(" \t");
    // Skipped lines still advance the counter, so reported numbers match the file. A # counts only
    // as the first non-blank character; "text #1" types "#1".
    if (first == std::string::npos || text[first] == '#') continue;
    LineParser parser(fileName, line, text);
    events.push_back(ParseLine(parser, line));
  }
  return events;
}

}  // namespace uao::viewer
