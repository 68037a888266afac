/*
 * Checks a string class byte for byte: construction, comparison, searching, editing, formatting
 * and direct buffer access. Each test builds its strings, calls the methods and compares the
 * result, mostly through Bytes, so that length and content are checked together. Indexes and
 * lengths are counted in bytes, while searches and edits have to step over whole characters. Which
 * bytes pair up and which letters have a case depends on the process-wide code page, so the tests
 * that rely on it hold a CodePage object for their whole body.
 */
#include "platform/afx/string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/afx/mbstring.h"
#include "platform/win/code_page.h"

namespace {

// Sets the process code page for one test and puts the previous one back.
class CodePage {
 public:
  // The initializer reads the current page before the body changes it; swapped, the destructor
  // would put the new page back and leak it into later tests.
  explicit CodePage(UINT codePage) : saved_(GetACP()) { uao::win::SetAnsiCodePage(codePage); }
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;
  ~CodePage() { uao::win::SetAnsiCodePage(saved_); }

 private:
  UINT saved_;
};

// Takes the length from GetLength rather than from a terminator, so a wrong stored length or a
// stray zero byte shows up in the comparison.
std::string Bytes(const CString& s) { return {static_cast<LPCSTR>(s), static_cast<size_t>(s.GetLength())}; }

TEST(CString, ConstructsAssignsAndConcatenates) {
  EXPECT_EQ(Bytes(CString(static_cast<LPCSTR>(nullptr))), "");
  EXPECT_EQ(Bytes(CString('x', 3)), "xxx");
  EXPECT_EQ(Bytes(CString('x', 0)), "");
  EXPECT_EQ(Bytes(CString("abcdef", 3)), "abc");

  CString s = "ab";
  s += 'c';
  s += CString("d");
  s += "e";
  EXPECT_EQ(Bytes(s), "abcde");
  EXPECT_EQ(Bytes('<' + s + '>'), "<abcde>");
  EXPECT_EQ(Bytes("[" + s + "]"), "[abcde]");
  EXPECT_EQ(Bytes(s + s), "abcdeabcde");

  CString moved = std::move(s);
  EXPECT_EQ(moved.GetLength(), 5);
  moved.SetAt(0, 'A');
  EXPECT_EQ(moved.GetAt(0), 'A');
  EXPECT_EQ(moved[4], 'e');
  moved.Empty();
  EXPECT_TRUE(moved.IsEmpty());
}

TEST(CString, ComparesByCharacterCode) {
  const CodePage western(1252);
  struct Case {
    const char* a;
    const char* b;
    int compare;
    int noCase;
  };
  // Both expectations are signs. For "a" and "B", 0x61 is above 0x42, so the plain comparison
  // gives 1; with case ignored a comes before b, giving -1.
  const Case cases[] = {
      {"abc", "abc", 0, 0},  {"abc", "abd", -1, -1}, {"abc", "ab", 1, 1},    {"", "", 0, 0},
      {"ABC", "abc", -1, 0}, {"a", "B", 1, -1},      {"\xE9", "\xC9", 1, 0},  // é and É in code page 1252
  };
  for (const Case& c : cases) {
    const CString a(c.a);
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign(a.Compare(c.b)), c.compare) << c.a << " vs " << c.b;
    EXPECT_EQ(sign(a.CompareNoCase(c.b)), c.noCase) << c.a << " vs " << c.b;
    EXPECT_EQ(a == c.b, c.compare == 0);
    EXPECT_EQ(c.b == a, c.compare == 0);
    EXPECT_EQ(a < CString(c.b), c.compare < 0);
    EXPECT_EQ(a >= c.b, c.compare >= 0);
  }
}

TEST(CString, DoubleByteCharactersCompareAboveSingleBytes) {
  const CodePage japanese(932);
  // A half-width katakana (0xA1) against a double-byte character 0x8140: by bytes 0x81 is
  // smaller, by character code 0x8140 is larger.
  const unsigned char katakana[] = {0xA1, 0};
  const unsigned char ideographicSpace[] = {0x81, 0x40, 0};
  EXPECT_GT(_mbscmp(ideographicSpace, katakana), 0);
  EXPECT_LT(CString("\xA1").Compare("\x81\x40"), 0);
}

TEST(CString, ExtractsClampedSubstrings) {
  const CString s = "abcdef";
  EXPECT_EQ(Bytes(s.Mid(2)), "cdef");
  EXPECT_EQ(Bytes(s.Mid(2, 3)), "cde");
  EXPECT_EQ(Bytes(s.Mid(4, 10)), "ef");
  // A negative start moves to 0 and leaves the count alone, so three characters come back, not the
  // single one that a window starting at -2 would cover.
  EXPECT_EQ(Bytes(s.Mid(-2, 3)), "abc");
  EXPECT_EQ(Bytes(s.Mid(9)), "");
  EXPECT_EQ(Bytes(s.Left(2)), "ab");
  EXPECT_EQ(Bytes(s.Left(-1)), "");
  EXPECT_EQ(Bytes(s.Right(2)), "ef");
  EXPECT_EQ(Bytes(s.Right(99)), "abcdef");
  EXPECT_EQ(Bytes(CString("2024-05").SpanIncluding("0123456789")), "2024");
  EXPECT_EQ(Bytes(CString("key=value").SpanExcluding("=;")), "key");
}

TEST(CString, FindsCharactersAndSubstrings) {
  const CString s = "hello world";
  EXPECT_EQ(s.Find('o'), 4);
  EXPECT_EQ(s.Find('o', 5), 7);
  EXPECT_EQ(s.Find("world"), 6);
  EXPECT_EQ(s.Find("o", 8), -1);
  EXPECT_EQ(s.Find("xyz"), -1);
  EXPECT_EQ(s.Find(""), 0);
  // An empty search text matches at the start position, even at the very end (11); a start of 12
  // lies past the end and finds nothing.
  EXPECT_EQ(s.Find("", 11), 11);
  EXPECT_EQ(s.Find('h', 12), -1);
  EXPECT_EQ(CString().Find(""), 0);
  EXPECT_EQ(s.ReverseFind('o'), 7);
  EXPECT_EQ(s.ReverseFind('z'), -1);
  EXPECT_EQ(s.FindOneOf("wr"), 6);
  EXPECT_EQ(s.FindOneOf("XYZ"), -1);
}

TEST(CString, StepsOverDoubleByteCharactersInCodePage932) {
  const CodePage japanese(932);
  // 0x82 0x61 is a full-width letter whose trail byte is 'a'; 0x83 0x5C has '\' as trail byte.
  CString s =
      "\x82\x61"
      "a\x83\x5C";
  // The bytes are 82 61 61 83 5C. Offset 1 also holds 0x61, but as a trail byte, so the first real
  // 'a' is at offset 2.
  EXPECT_EQ(s.Find('a'), 2);
  EXPECT_EQ(s.Find("a"), 2);
  EXPECT_EQ(s.Find('\\'), -1);
  EXPECT_EQ(s.ReverseFind('a'), 2);
  EXPECT_EQ(s.FindOneOf("\\a"), 2);
  EXPECT_EQ(s.Find("\x83\x5C"), 3);
  const unsigned char text[] = {0x82, 0x61, 'a', 0};
  const unsigned char sub[] = {'a', 0};
  EXPECT_EQ(_mbsstr(text, sub), text + 2);

  CString upper = s;
  upper.MakeUpper();
  EXPECT_EQ(Bytes(upper),
            "\x82\x61"
            "A\x83\x5C");
  CString replaced = s;
  EXPECT_EQ(replaced.Replace('a', 'b'), 1);
  EXPECT_EQ(Bytes(replaced),
            "\x82\x61"
            "b\x83\x5C");
  EXPECT_EQ(replaced.Remove('\\'), 0);
  CString reversed = s;
  // Pairs keep their inner order while the characters swap places; a plain byte reversal would
  // give 5C 83 61 61 82.
  reversed.MakeReverse();
  EXPECT_EQ(Bytes(reversed),
            "\x83\x5C"
            "a\x82\x61");
  // A full-width space ends in '@' (0x40), which is not a trailing '@' to trim.
  CString spaced = "x\x81\x40";
  spaced.TrimRight('@');
  EXPECT_EQ(Bytes(spaced), "x\x81\x40");
}

TEST(CString, MapsWesternLettersAsCodePage1252Does) {
  const CodePage western(1252);
  // à é ÿ š œ ž with ß, µ and ÷, which have no single-byte upper case or are no letters.
  CString s = "a\xE0\xE9\xFF\x9A\x9C\x9E\xDF\xB5\xF7";
  s.MakeUpper();
  // No fixed distance links the cases: 0xFF goes to 0x9F and 0x9A to 0x8A, while 0xFF - 0x20 would
  // land on 0xDF, the ß.
  EXPECT_EQ(Bytes(s), "A\xC0\xC9\x9F\x8A\x8C\x8E\xDF\xB5\xF7");
  s.MakeLower();
  EXPECT_EQ(Bytes(s), "a\xE0\xE9\xFF\x9A\x9C\x9E\xDF\xB5\xF7");
  CString times = "\xD7";  // the multiplication sign stays
  times.MakeLower();
  EXPECT_EQ(Bytes(times), "\xD7");
}

TEST(CString, TrimsWhiteSpaceCharactersAndSets) {
  CString s = " \t\r\nabc \t\r\n\v\f";
  s.TrimRight();
  EXPECT_EQ(Bytes(s), " \t\r\nabc");
  s.TrimLeft();
  EXPECT_EQ(Bytes(s), "abc");
  CString stars = "**a*b**";
  stars.TrimLeft('*');
  stars.TrimRight('*');
  EXPECT_EQ(Bytes(stars), "a*b");
  CString set = "-+-x+-";
  set.TrimLeft("+-");
  set.TrimRight("+-");
  EXPECT_EQ(Bytes(set), "x");
  CString blank = "  \r\n ";
  blank.TrimRight();
  EXPECT_TRUE(blank.IsEmpty());
}

TEST(CString, EditsInPlace) {
  CString s = "a--b--c";
  EXPECT_EQ(s.Replace("--", "+"), 2);
  EXPECT_EQ(Bytes(s), "a+b+c");
  EXPECT_EQ(s.Replace("+", "<=>"), 2);
  EXPECT_EQ(Bytes(s), "a<=>b<=>c");
  EXPECT_EQ(s.Replace("zz", "y"), 0);
  EXPECT_EQ(s.Replace("", "y"), 0);
  CString runs = "aaa";
  EXPECT_EQ(runs.Replace("aa", "b"), 1);
  EXPECT_EQ(Bytes(runs), "ba");

  CString r = "banana";
  EXPECT_EQ(r.Remove('a'), 3);
  EXPECT_EQ(Bytes(r), "bnn");
  // Starting from "bnn", an index past the end appends and a negative one inserts at the front,
  // giving lengths 4, 7 and 8. Delete clamps likewise: from index 5 it removes the last two
  // characters despite the count of 99.
  EXPECT_EQ(r.Insert(1, 'X'), 4);
  EXPECT_EQ(r.Insert(99, "end"), 7);
  EXPECT_EQ(r.Insert(-5, "<"), 8);
  EXPECT_EQ(Bytes(r), "<bXnnend");
  EXPECT_EQ(r.Delete(2), 7);
  EXPECT_EQ(r.Delete(5, 99), 5);
  EXPECT_EQ(r.Delete(99, 1), 5);
  EXPECT_EQ(Bytes(r), "<bnne");
}

TEST(CString, FormatsTextOfAnyLength) {
  CString s;
  s.Format("%d-%s-%5.2f|%-3c|%x", -42, "mid", 3.14159, 'z', 255u);
  EXPECT_EQ(Bytes(s), "-42-mid- 3.14|z  |ff");
  const std::string big(5000, 'q');
  s.Format("<%s>", big.c_str());
  EXPECT_EQ(s.GetLength(), 5002);
  EXPECT_EQ(Bytes(s), "<" + big + ">");
  // Formatting a string's own text into it.
  s = "self";
  // Both arguments point into the buffer being replaced, so the old text has to stay intact until
  // the new one is complete.
  s.Format("%s/%s", static_cast<LPCSTR>(s), static_cast<LPCSTR>(s));
  EXPECT_EQ(Bytes(s), "self/self");
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, BuffersTakeTheirLengthFromTheTerminatorOrTheCaller) {
  CString s = "abc";
  char* p = s.GetBuffer(10);
  std::strcpy(p, "0123456789");
  s.ReleaseBuffer();
  EXPECT_EQ(Bytes(s), "0123456789");

  p = s.GetBuffer(0);  // never shorter than the text
  EXPECT_EQ(std::string(p), "0123456789");
  p[2] = '\0';
  s.ReleaseBuffer();
  EXPECT_EQ(Bytes(s), "01");

  p = s.GetBuffer(8);
  std::memcpy(p, "xyzw", 4);
  s.ReleaseBuffer(3);
  EXPECT_EQ(Bytes(s), "xyz");

  p = s.GetBufferSetLength(4);
  std::memset(p, 'k', 4);
  // memset fills all four characters and writes no zero, so this works because the terminator
  // already stands behind them.
  s.ReleaseBuffer();
  EXPECT_EQ(Bytes(s), "kkkk");
}

}  // namespace
