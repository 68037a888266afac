/*
 * Checks how a text stamp turns its raw template into shown text, and how both texts survive
 * storing, loading, copying and comparing. The clock is fixed before each test, so the date and
 * time put in for %d and %t are known. SetText formats at once, whereas the value constructor
 * leaves the shown text empty until FormatText runs. Tests that need another moment move the clock
 * and format again.
 */
#include "annotations/text_stamp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/local_time.h"
#include "tests/annotations/record_bytes.h"

namespace {

using uao::annotations::testing::ArString;
using uao::annotations::testing::Bytes;
using uao::annotations::testing::Cat;
using uao::annotations::testing::ExpectEveryCutRaisesEndOfFile;
using uao::annotations::testing::Hex;
using uao::annotations::testing::Load;
using uao::annotations::testing::Store;
using uao::annotations::testing::U32;

class TextStampTest : public ::testing::Test {
 protected:
  // 15 July 2005, 09:05:07.
  void SetUp() override { SetClock(2005, 7, 15, 9, 5, 7); }
  void TearDown() override { uao::win::SetFixedLocalTime(nullptr); }

  // The weekday and milliseconds stay zero, so expected texts must not depend on them.
  static void SetClock(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    uao::win::SetFixedLocalTime(&t);
  }

  // Takes the template through SetText and reads back the shown text, with no FormatText call in
  // between.
  static CString Formatted(const char* raw) {
    CUAOTextStamp stamp;
    stamp.SetText(raw);
    CString out;
    stamp.GetText(out);
    return out;
  }
};

// Numbers carry no leading zeros, so 09:05:07 becomes "9:5:7". Placeholders are case-sensitive and
// must be unbroken; a percent sign that starts none stays as it is, as in "%%d", where only the
// second one belongs to the placeholder.
TEST_F(TextStampTest, FormatsDateAndTimePlaceholders) {
  const struct {
    const char* raw;
    const char* text;
  } cases[] = {
      {"Received %d at %t", "Received 7/15/2005 at 9:5:7"},
      {"%d%d", "7/15/20057/15/2005"},
      {"%D and % d", "%D and % d"},
      {"%T", "%T"},
      {"100%", "100%"},
      {"%", "%"},
      {"%%d", "%7/15/2005"},
      {"%t%d", "9:5:77/15/2005"},
      {"", ""},
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(Formatted(c.raw), c.text) << c.raw;
}

TEST_F(TextStampTest, PlaceholdersAreFoundFromTheLeftOnce) {
  // "%%dt": the first "%d" starts at the second "%", so the first "%" and the "t" stay.
  EXPECT_EQ(Formatted("%%dt"), "%7/15/2005t");
  SetClock(2005, 12, 31, 23, 59, 0);
  EXPECT_EQ(Formatted("%d %t"), "12/31/2005 23:59:0");
}

TEST_F(TextStampTest, DateTheCalendarCannotFormatIsEmpty) {
  // 30 February can be set because the clock fields are not checked here. Only the date comes out
  // empty; the time is still formatted from the same clock.
  SetClock(2005, 2, 30, 10, 0, 0);
  EXPECT_EQ(Formatted("[%d] %t"), "[] 10:0:0");
}

TEST_F(TextStampTest, ValueConstructorKeepsTheTemplateUnformatted) {
  LOGFONTA lf{};
  lf.lfHeight = -20;
  CString raw("Date: %d");
  CUAOTextStamp stamp(&lf, &raw, 0x00112233, 0x00445566);
  CString out;
  stamp.GetRawText(out);
  EXPECT_EQ(out, "Date: %d");
  stamp.GetText(out);
  // Construction stores the template only, so there is no shown text before the FormatText call
  // below.
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(stamp.lfFont.lfHeight, -20);
  EXPECT_EQ(stamp.crTextColor, 0x00112233u);
  EXPECT_EQ(stamp.dwStampValue, 0x00445566u);
  EXPECT_EQ(stamp.iStampState, 1);
  EXPECT_EQ(stamp.iType, 6);
  stamp.FormatText(1);
  stamp.GetText(out);
  EXPECT_EQ(out, "Date: 7/15/2005");
}

TEST_F(TextStampTest, Defaults) {
  CUAOTextStamp stamp;
  EXPECT_EQ(stamp.crTextColor, 0x000000FFu);
  EXPECT_EQ(stamp.crColor, 0x000000FFu);
  EXPECT_EQ(stamp.dwStampValue, 0x00008080u);
  EXPECT_EQ(stamp.iStampState, 1);
  EXPECT_EQ(stamp.iType, 6);
  EXPECT_EQ(stamp.rcPos.left, -100);
  EXPECT_EQ(stamp.lfFont.lfPitchAndFamily, 0x36);
  EXPECT_EQ(stamp.IsEmpty(), 0);
  EXPECT_EQ(stamp.Find("", 1), 0);
  // Of the seven codes asked, only 1003 is answered with 1.
  for (int code = 1000; code <= 1006; ++code) EXPECT_EQ(stamp.AskCapability(code), code == 1003 ? 1 : 0) << code;
}

TEST_F(TextStampTest, RecordHoldsBothTextsAndTheTextColourTwice) {
  LOGFONTA lf{};
  lf.lfHeight = -16;
  std::strcpy(lf.lfFaceName, "Arial");
  CString raw("On %d");
  CUAOTextStamp stamp(&lf, &raw, 0x000000FF, 0x00008080);
  stamp.FormatText(0);
  stamp.rcPos = {10, 20, 30, 40};
  stamp.crColor = 0x0000FFFF;
  // Differs from the default of 1 to show that the state is not part of the record: the loaded
  // stamp still has 1 and compares equal.
  stamp.iStampState = 5;
  // The 60 bytes of a LOGFONTA: the height -16 as f0 ff ff ff, four zero longs and eight zero byte
  // fields, then the 32-byte face name, which is "Arial" and 27 zeros.
  const Bytes font = Cat({Hex("f0 ff ff ff"), Bytes(16 + 8, 0), Hex("41 72 69 61 6c"), Bytes(27, 0)});
  // Little-endian base fields come first: colour, rectangle, pen width 2 and text colour. The raw
  // text precedes the formatted one, and the text colour is written again after the font, before
  // the stamp value.
  const Bytes record =
      Cat({Hex("ff ff 00 00  0a 00 00 00 14 00 00 00 1e 00 00 00 28 00 00 00  02 00 00 00  ff 00 00 00"),
           ArString("On %d"), ArString("On 7/15/2005"), font, U32(0x000000FF), U32(0x00008080)});
  EXPECT_EQ(Store(stamp), record);

  CUAOTextStamp loaded;
  EXPECT_EQ(Load(loaded, record), 0u);
  CString out;
  loaded.GetText(out);
  EXPECT_EQ(out, "On 7/15/2005");
  loaded.GetRawText(out);
  EXPECT_EQ(out, "On %d");
  EXPECT_EQ(loaded.iStampState, 1);
  EXPECT_EQ(loaded == stamp, 1);
  ExpectEveryCutRaisesEndOfFile([] { return std::make_unique<CUAOTextStamp>(); }, record);
}

TEST_F(TextStampTest, CopiesAndComparison) {
  LOGFONTA lf{};
  lf.lfHeight = -30;
  CString raw("%t");
  CUAOTextStamp src(&lf, &raw, 0x00123456, 7);
  src.FormatText(0);
  src.iStampState = 4;

  CUAOTextStamp copy(src);
  // The copy constructor takes over the state but leaves iType at 0, unlike the other
  // constructors, which give 6.
  EXPECT_EQ(copy.iType, 0);
  EXPECT_EQ(copy.iStampState, 4);
  EXPECT_EQ(copy.strRawText, "%t");
  EXPECT_EQ(copy.strText, "9:5:7");
  EXPECT_EQ(copy.dwStampValue, 7u);
  EXPECT_EQ(copy.crTextColor, 0x00123456u);
  EXPECT_EQ(copy == src, 1);

  CUAOTextStamp assigned;
  assigned = src;
  EXPECT_EQ(assigned.iType, 6);
  // Assignment does not carry the state over: the target keeps its 1 although the source has 4.
  EXPECT_EQ(assigned.iStampState, 1);
  EXPECT_EQ(assigned.lfFont.lfHeight, -30);
  EXPECT_EQ(assigned == src, 1);

  // The font takes no part in the comparison, so a height of 12 against -30 still counts as equal.
  assigned.lfFont.lfHeight = 12;
  EXPECT_EQ(assigned == src, 1);
  // One second later the same template gives "9:5:8" instead of "9:5:7", so the shown text alone
  // makes the stamps differ.
  SetClock(2005, 7, 15, 9, 5, 8);
  assigned.FormatText(0);
  EXPECT_EQ(assigned == src, 0);
  // Assigning again before each change leaves a single difference for the comparison to find.
  assigned = src;
  assigned.dwStampValue = 8;
  EXPECT_EQ(assigned == src, 0);
  assigned = src;
  // Set directly, without formatting, so the shown texts still match and only the templates
  // differ.
  assigned.strRawText = "%d";
  EXPECT_EQ(assigned == src, 0);
}

}  // namespace
