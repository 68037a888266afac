// Parsing the viewer's input scripts.
#include "apps/viewer/script.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using uao::viewer::ParseScript;
using uao::viewer::ScriptError;
using uao::viewer::ScriptEvent;
using Kind = ScriptEvent::Kind;

// The name given here is the prefix of the messages checked below.
std::vector<ScriptEvent> Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseScript(in, "s.txt");
}

TEST(ScriptTest, EveryCommandWithItsArguments) {
  const std::vector<ScriptEvent> events = Parse(
      "# a comment\n"
      "\n"
      "move 10 20\n"
      "down right page:500 300\n"
      "up left 1 2\r\n"
      "click page:-3 4\n"
      "key Z ctrl shift\n"
      "key Escape\n"
      "text  Grüße 日本\n"
      "wait 250\n"
      "screenshot out/a b.png\n"
      "save\n"
      "window 2\n"
      "quit\n");
  ASSERT_EQ(events.size(), 12U);
  EXPECT_EQ(events[0].kind, Kind::kMove);
  EXPECT_EQ(events[0].line, 3);
  EXPECT_FALSE(events[0].pageCoordinates);
  EXPECT_EQ(events[1].kind, Kind::kDown);
  EXPECT_TRUE(events[1].right);
  EXPECT_TRUE(events[1].pageCoordinates);
  EXPECT_EQ(events[1].x, 500);
  EXPECT_EQ(events[1].y, 300);
  // This line ends in \r\n; the \r must not be taken as part of the last number.
  EXPECT_EQ(events[2].kind, Kind::kUp);
  EXPECT_FALSE(events[2].right);
  EXPECT_EQ(events[3].x, -3);
  // SDL names letter keys by their lower-case code, so Z gives SDLK_z and Shift is reported by its
  // own flag.
  EXPECT_EQ(events[4].key, SDLK_z);
  EXPECT_TRUE(events[4].ctrl);
  EXPECT_TRUE(events[4].shift);
  EXPECT_FALSE(events[4].alt);
  EXPECT_EQ(events[5].key, SDLK_ESCAPE);
  // Typed text keeps its spaces, all but the one after the command.
  EXPECT_EQ(events[6].text, " Grüße 日本");
  EXPECT_EQ(events[7].number, 250);
  // A file name runs to the end of the line, so the space in it is kept.
  EXPECT_EQ(events[8].text, "out/a b.png");
  EXPECT_EQ(events[9].kind, Kind::kSave);
  EXPECT_EQ(events[10].number, 2);
  EXPECT_EQ(events[11].kind, Kind::kQuit);
}

TEST(ScriptTest, AMalformedLineIsNamedWithItsNumber) {
  // Each message holds the script's name, the line number and what was wrong. In the second case
  // quit comes before the bad line, yet parsing still fails: a script is checked whole before an
  // event is handed out.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"move 1\n", "s.txt:1: expected a y coordinate"},
      {"quit\njump 1 2\n", "s.txt:2: unknown command 'jump'"},
      {"down middle 1 2\n", "s.txt:1: expected left or right, got 'middle'"},
      {"key NoSuchKey\n", "s.txt:1: unknown key 'NoSuchKey'"},
      {"key Z control\n", "s.txt:1: expected ctrl, shift or alt, got 'control'"},
      {"wait soon\n", "s.txt:1: expected milliseconds, got 'soon'"},
      {"click 1 2 3\n", "s.txt:1: unexpected '3'"},
      {"screenshot a.jpg\n", "s.txt:1: expected a file name ending in .png"},
      {"text\n", "s.txt:1: expected text to type"},
  };
  for (const auto& c : cases) {
    try {
      Parse(c.text);
      // Reached when nothing was thrown. It records the failure and lets the remaining cases run.
      ADD_FAILURE() << c.text;
    } catch (const ScriptError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
