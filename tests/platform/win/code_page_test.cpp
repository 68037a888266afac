/*
 * Checks conversion between ANSI code pages, UTF-8, UTF-16 and code points, along with stepping
 * through double-byte text and the choice of the process's code page. Conversions are tried both
 * through the uao::win helpers and through the Windows-style functions, whose return values and
 * flags have rules of their own. Calls that name no code page depend on process-wide state, so
 * tests that change it do so through a scoped guard. The starting value is tested in child
 * processes.
 */
#include "platform/win/code_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Sets the process's code page for one test and puts the previous one back.
class AnsiCodePage {
 public:
  // The old code page is read in the initializer, before the body changes it. Guards in one scope
  // are undone in reverse order, so a second one returns to the first one's page. Copying is
  // disabled because each copy would restore the page once more.
  explicit AnsiCodePage(UINT codePage) : previous_(GetACP()) { uao::win::SetAnsiCodePage(codePage); }
  ~AnsiCodePage() { uao::win::SetAnsiCodePage(previous_); }
  AnsiCodePage(const AnsiCodePage&) = delete;
  AnsiCodePage& operator=(const AnsiCodePage&) = delete;

 private:
  UINT previous_;
};

struct LeadByteCase {
  UINT codePage;
  BYTE byte;
  BOOL lead;
};

TEST(CodePage, LeadBytesFollowEachCodePage) {
  // The values sit at the edges of the lead ranges. Code page 932 has two, 0x81-0x9F and
  // 0xE0-0xFC, with single-byte katakana between them. For UTF-8 the answer is FALSE even for
  // 0xE3, which starts a three-byte sequence there.
  const LeadByteCase cases[] = {
      {932, 0x41, FALSE},     {932, 0x80, FALSE}, {932, 0x81, TRUE},  {932, 0x9F, TRUE},   {932, 0xA0, FALSE},
      {932, 0xB1, FALSE},     {932, 0xDF, FALSE}, {932, 0xE0, TRUE},  {932, 0xFC, TRUE},   {932, 0xFD, FALSE},
      {936, 0x80, FALSE},     {936, 0x81, TRUE},  {936, 0xA0, TRUE},  {936, 0xFE, TRUE},   {936, 0xFF, FALSE},
      {949, 0x80, FALSE},     {949, 0x81, TRUE},  {949, 0xFE, TRUE},  {949, 0xFF, FALSE},  {950, 0x80, FALSE},
      {950, 0x81, TRUE},      {950, 0xFE, TRUE},  {950, 0xFF, FALSE}, {1252, 0x81, FALSE}, {1252, 0xE9, FALSE},
      {CP_UTF8, 0xE3, FALSE},
  };
  for (const auto& c : cases) {
    // The byte is widened to int so that a failure prints a number and not a character.
    EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, c.byte), c.lead) << c.codePage << " byte " << int{c.byte};
  }
  AnsiCodePage japanese(932);
  // Takes no code page and goes by the process's own, as CP_ACP does on the next line; both need
  // the guard above.
  EXPECT_TRUE(IsDBCSLeadByte(0x93));
  EXPECT_TRUE(IsDBCSLeadByteEx(CP_ACP, 0xE0));
  EXPECT_FALSE(IsDBCSLeadByte(0xA0));
}

struct RoundTripCase {
  UINT codePage;
  const char* utf8;
  const char* ansi;
};

// Bytes taken from the code pages' published tables.
const RoundTripCase kRoundTrips[] = {
    {1252, "Caf\u00e9 \u20ac", "Caf\xe9 \x80"},
    {1252, "\u0152uvre \u2013 \u201cx\u201d \u0178", "\x8cuvre \x96 \x93x\x94 \x9f"},
    {932, "\u65e5\u672c\u8a9e", "\x93\xfa\x96\x7b\x8c\xea"},
    {932, "\u30a2\uff71\\", "\x83\x41\xb1\\"},
    {932, "\u8868\u30bd", "\x95\x5c\x83\x5c"},
    {936, "\u4e2d\u6587", "\xd6\xd0\xce\xc4"},
    {949, "\ud55c\uad6d\uc5b4", "\xc7\xd1\xb1\xb9\xbe\xee"},
    {950, "\u4e2d\u6587", "\xa4\xa4\xa4\xe5"},
    {CP_UTF8, "\u65e5 \U0001F600", "\u65e5 \U0001F600"},
};

TEST(CodePage, TextRoundTripsThroughUtf8AndUtf16) {
  for (const auto& c : kRoundTrips) {
    SCOPED_TRACE(c.codePage);
    const std::string ansi = c.ansi;
    EXPECT_EQ(uao::win::Utf8ToAnsi(c.utf8, c.codePage), ansi);
    EXPECT_EQ(uao::win::AnsiToUtf8(ansi, c.codePage), c.utf8);

    // UTF-16 units, not characters: U+1F600 takes two of them, a surrogate pair, which has to
    // survive the way back.
    WCHAR wide[64] = {};
    // The length is given explicitly, so no terminator is converted or counted. That is why the
    // result below is built from the byte count.
    const int chars = MultiByteToWideChar(c.codePage, 0, ansi.data(), static_cast<int>(ansi.size()), wide, 64);
    ASSERT_GT(chars, 0);
    char back[64] = {};
    const int bytes = WideCharToMultiByte(c.codePage, 0, wide, chars, back, 64, nullptr, nullptr);
    EXPECT_EQ(std::string(back, bytes), ansi);
  }
}

TEST(CodePage, AnsiToUnicodeGivesCodePoints) {
  // The literal is split because 'a' is a hex digit and would otherwise become part of the \xfa
  // escape.
  EXPECT_EQ(uao::win::AnsiToUnicode("\x93\xfa"
                                    "a",
                                    932),
            U"\u65e5a");
  // 1252 assigns no character to 0x81, and it comes through as U+0081 instead of a replacement
  // character.
  EXPECT_EQ(uao::win::AnsiToUnicode("\x80\x81", 1252), U"\u20ac\u0081");
  EXPECT_EQ(uao::win::AnsiToUnicode("\xf0\x9f\x98\x80", CP_UTF8), U"\U0001F600");
  AnsiCodePage korean(949);
  EXPECT_EQ(uao::win::AnsiToUnicode("\xc7\xd1"), U"\ud55c") << "the default is the ANSI code page";
}

TEST(CodePage, InvalidAndUnmappableText) {
  // A lead byte without its trail, and bytes the code pages leave undefined.
  EXPECT_EQ(uao::win::AnsiToUnicode("a\x93", 932), U"a\uFFFD");
  // Only the broken lead byte is replaced; the '(' after it is no continuation byte and is kept.
  EXPECT_EQ(uao::win::AnsiToUnicode("\xc3(", CP_UTF8), U"\uFFFD(");
  EXPECT_EQ(uao::win::AnsiToUnicode("\xc0\xaf", CP_UTF8), U"\uFFFD\uFFFD") << "overlong form";
  EXPECT_EQ(uao::win::AnsiToUnicode("\xed\xa0\x80", CP_UTF8), U"\uFFFD\uFFFD\uFFFD") << "encoded surrogate";

  EXPECT_EQ(uao::win::Utf8ToAnsi("\u65e5!", 1252), "?!");
  EXPECT_EQ(uao::win::Utf8ToAnsi("\u00e9", 932), "?");

  WCHAR wide[8];
  // With this flag a dangling lead byte makes the whole call fail. Without it the same input gives
  // two units, the second standing for the bad byte.
  EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "a\x93", 2, wide, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(932, 0, "a\x93", 2, wide, 8), 2);

  const WCHAR kanji[] = {0x65E5, 'x', 0};
  char out[8] = {};
  BOOL usedDefault = FALSE;
  // A length of -1 includes the terminator, so the count is 3: the default character, 'x' and the
  // zero.
  EXPECT_EQ(WideCharToMultiByte(1252, 0, kanji, -1, out, 8, "*", &usedDefault), 3);
  EXPECT_STREQ(out, "*x");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, kanji, -1, out, 8, "*", nullptr), 0) << "UTF-8 takes no default";
  const WCHAR lone[] = {0xD800, 'x'};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 2, out, 8, nullptr, nullptr), 0);
  // The lone surrogate becomes U+FFFD, three bytes in UTF-8, and 'x' adds one. With the flag above
  // the call fails instead.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 2, out, 8, nullptr, nullptr), 4);
  EXPECT_EQ(std::string(out, 4), "\xef\xbf\xbdx");
}

TEST(CodePage, ConversionReturnConventions) {
  // Length -1 takes the terminator along; an output size of 0 asks for the size.
  EXPECT_EQ(MultiByteToWideChar(932, 0, "\x93\xfa\x96\x7b", -1, nullptr, 0), 3);
  // Marker values show whether a failed call wrote anything: the text needs three units, two kanji
  // and the terminator, and only two are offered.
  WCHAR small[2] = {0x1111, 0x2222};
  EXPECT_EQ(MultiByteToWideChar(932, 0, "\x93\xfa\x96\x7b", -1, small, 2), 0);
  EXPECT_EQ(small[0], 0x1111) << "a too small buffer is left as it was";
  WCHAR wide[3];
  ASSERT_EQ(MultiByteToWideChar(932, 0, "\x93\xfa\x96\x7b", -1, wide, 3), 3);
  EXPECT_EQ(wide[0], 0x65E5);
  EXPECT_EQ(wide[1], 0x672C);
  EXPECT_EQ(wide[2], 0);

  // Two bytes for each kanji and one for the terminator.
  EXPECT_EQ(WideCharToMultiByte(932, 0, wide, -1, nullptr, 0, nullptr, nullptr), 5);
  char two[2] = {'a', 'b'};
  EXPECT_EQ(WideCharToMultiByte(932, 0, wide, -1, two, 2, nullptr, nullptr), 0);
  EXPECT_EQ(two[0], 'a');

  // Bad arguments and unknown code pages.
  EXPECT_EQ(MultiByteToWideChar(932, 0, nullptr, 3, wide, 3), 0);
  EXPECT_EQ(MultiByteToWideChar(932, 0, "a", 0, wide, 3), 0);
  // -1 is the only negative length with a meaning; -2 is refused, and so is 0 in the line above.
  EXPECT_EQ(MultiByteToWideChar(932, 0, "a", -2, wide, 3), 0);
  EXPECT_EQ(MultiByteToWideChar(437, 0, "a", 1, wide, 3), 0);
  EXPECT_EQ(WideCharToMultiByte(850, 0, wide, 1, two, 2, nullptr, nullptr), 0);
  EXPECT_FALSE(IsValidCodePage(437));
  EXPECT_TRUE(IsValidCodePage(950));
}

TEST(CodePage, CharNextAndPrevStepOverDoubleByteCharacters) {
  AnsiCodePage japanese(932);
  // 'a', a kanji, a katakana whose trail byte is a backslash, a backslash, then the terminator.
  const char text[] = "a\x93\xfa\x83\x5c\\";
  // Points at the terminator: the four characters take 1 + 2 + 2 + 1 = 6 bytes.
  const char* end = text + 6;
  EXPECT_EQ(CharNextA(text), text + 1);
  EXPECT_EQ(CharNextA(text + 1), text + 3);
  EXPECT_EQ(CharNextA(text + 3), text + 5);
  EXPECT_EQ(CharNextA(text + 5), end);
  // Stepping stops at the terminator, so a loop cannot run past the end of the string.
  EXPECT_EQ(CharNextA(end), end);
  const char lone[] = "\x93";
  EXPECT_EQ(CharNextA(lone), lone + 1) << "a lead byte before the terminator stands alone";

  // The byte before is 0x5C both here and in the next check, but here it is a real backslash and
  // there a trail byte. The byte alone can't tell; the start of the string is passed for that
  // reason.
  EXPECT_EQ(CharPrevA(text, end), text + 5);
  EXPECT_EQ(CharPrevA(text, text + 5), text + 3) << "the trail byte 0x5C is not a character";
  EXPECT_EQ(CharPrevA(text, text + 3), text + 1);
  EXPECT_EQ(CharPrevA(text, text + 1), text);
  EXPECT_EQ(CharPrevA(text, text), text);

  AnsiCodePage western(1252);
  // Under a single-byte code page the same text is stepped one byte at a time, so positions inside
  // the former pairs become valid.
  EXPECT_EQ(CharNextA(text + 1), text + 2);
  EXPECT_EQ(CharPrevA(text, text + 5), text + 4);
}

TEST(CodePage, SetAnsiCodePageRefusesUnsupportedOnes) {
  const UINT before = GetACP();
  EXPECT_THROW(uao::win::SetAnsiCodePage(437), std::invalid_argument);
  EXPECT_THROW(uao::win::AnsiToUtf8("a", 437), std::invalid_argument);
  // The refused call must leave the current code page as it was.
  EXPECT_EQ(GetACP(), before);
}

// The starting code page is read once per process, so each case runs in a child process.
TEST(CodePageDeathTest, StartingCodePageComesFromTheEnvironment) {
  // In this style the child starts the test program anew instead of continuing from a fork, so it
  // reads the environment itself and does not inherit a code page already chosen by the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* value;
    UINT expected;
  } cases[] = {{"932", 932}, {"65001", 65001}, {"437", 1252}, {"93x", 1252}, {"", 1252}, {nullptr, 1252}};
  for (const auto& c : cases) {
    if (c.value != nullptr) {
      setenv("UAO_CODEPAGE", c.value, 1);
    } else {
      unsetenv("UAO_CODEPAGE");
    }
    // The child can report only through its exit code, so the comparison happens there: 0 for a
    // match, 1 otherwise. An unsupported page such as 437 and a malformed number such as "93x"
    // both lead to 1252.
    EXPECT_EXIT(std::exit(GetACP() == c.expected ? 0 : 1), ::testing::ExitedWithCode(0), "")
        << (c.value != nullptr ? c.value : "(unset)");
  }
  unsetenv("UAO_CODEPAGE");
}

}  // namespace
