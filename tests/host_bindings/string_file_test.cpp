/*
 * Parses INI-style text from memory and looks entries up by section and key. One input mixes
 * regular with malformed lines; a table of lookups then states the text or the absence expected
 * for each pair, and the entry count catches an entry that no lookup asks for.
 */
#include "host_bindings/string_file.h"

#include <gtest/gtest.h>

namespace {

using uao::host::StringFile;

TEST(StringFile, ParsesSectionsKeysAndComments) {
  const StringFile file = StringFile::Parse(
      "\xEF\xBB\xBF"
      "orphan=before any section\r\n"
      "; IDSOK=commented out\r\n"
      "[VEViz]\r\n"
      "  IDSOK =  OK  \r\n"
      "IDSOK=second\n"
      "EMPTY=\n"
      "EQUALS=a=b\n"
      "no equals sign\n"
      "=no key\n"
      "\t[ Other ]\n"
      "IDSOK=Other OK\n"
      "[broken\n"
      "AFTER=still Other\n"
      "LAST=no newline at the end");
  const struct {
    const char* section;
    const char* key;
    const char* text;  // null: absent
  } cases[] = {
      {"VEViz", "IDSOK", "OK"},
      {"veviz", "idsok", "OK"},
      {"VEViz", "EMPTY", ""},
      {"VEViz", "EQUALS", "a=b"},
      {"Other", "IDSOK", "Other OK"},
      {"Other", "AFTER", "still Other"},
      {"Other", "LAST", "no newline at the end"},
      {"VEViz", "orphan", nullptr},
      {"", "orphan", nullptr},
      {"VEViz", "no equals sign", nullptr},
      {"VEViz", "", nullptr},
      {"VEViz", "AFTER", nullptr},
  };
  for (const auto& c : cases) {
    const std::string* found = file.Find(c.section, c.key);
    if (c.text == nullptr) {
      EXPECT_EQ(found, nullptr) << c.section << "/" << c.key;
    } else {
      ASSERT_NE(found, nullptr) << c.section << "/" << c.key;
      EXPECT_EQ(*found, c.text) << c.section << "/" << c.key;
    }
  }
  // Three entries in VEViz and three in Other; the second IDSOK of VEViz adds none, since the
  // first one wins.
  EXPECT_EQ(file.EntryCount(), 6u);
}

TEST(StringFile, EmptyAndBinaryInputGiveNoEntries) {
  EXPECT_EQ(StringFile::Parse("").EntryCount(), 0u);
  // The explicit length 8 keeps the zero bytes, at which a plain literal would end.
  EXPECT_EQ(StringFile::Parse(std::string_view("\0\0[\0]\n=\0", 8)).EntryCount(), 0u);
}

}  // namespace
