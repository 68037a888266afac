// The sticky note and the free text: records, copies, comparison and search.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "annotations/sticker.h"
#include "annotations/text.h"
#include "platform/win/code_page.h"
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

// Height -16, weight 400, the fixed byte fields of the default font, face "Arial".
LOGFONTA TestFont() {
  // Zeroing first matters because tests compare the whole struct with memcmp, including the bytes
  // after the face name's terminator.
  LOGFONTA lf{};
  lf.lfHeight = -16;
  lf.lfWeight = 400;
  lf.lfCharSet = 1;
  lf.lfOutPrecision = 4;
  lf.lfClipPrecision = 0x20;
  lf.lfQuality = 2;
  lf.lfPitchAndFamily = 0x36;
  std::strcpy(lf.lfFaceName, "Arial");
  return lf;
}

// TestFont as it is stored, 60 bytes in little-endian order: five 4-byte fields, eight single
// bytes, then the 32-byte face name from offset 28. For example, f0 ff ff ff is -16 and 90 01 00
// 00 is 400. Keep it in step with TestFont.
const Bytes kFont =
    Hex("f0 ff ff ff  00 00 00 00  00 00 00 00  00 00 00 00  90 01 00 00"
        " 00 00 00 01 04 20 02 36"
        " 41 72 69 61 6c 00 00 00 00 00 00 00 00 00 00 00"
        " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

// A yellow note at (10, 20, 30, 40), pen width 2, red text.
const Bytes kNoteBase = Hex("ff ff 00 00  0a 00 00 00 14 00 00 00 1e 00 00 00 28 00 00 00  02 00 00 00  ff 00 00 00");

// Builds the note whose fields match kNoteBase. The fill colour has to be set here because this
// constructor starts it as red, not yellow.
CUAOSticker Note(const char* text) {
  CString s(text);
  LOGFONTA lf = TestFont();
  CUAOSticker note(s, lf);
  note.crColor = 0x0000FFFF;
  note.crTextColor = 0x000000FF;
  note.rcPos = {10, 20, 30, 40};
  return note;
}

TEST(StickerTest, Defaults) {
  CUAOSticker note;
  EXPECT_TRUE(note.strText.IsEmpty());
  EXPECT_EQ(note.bAutoAdjust, 1);
  EXPECT_EQ(note.crColor, 0x0000FFFFu);
  EXPECT_EQ(note.crTextColor, 0x000000FFu);
  EXPECT_EQ(note.iType, 2);
  EXPECT_EQ(note.rcPos.left, -100);
  EXPECT_EQ(note.IsEmpty(), 1);
  EXPECT_EQ(note.lfFont.lfPitchAndFamily, 0x36);

  CString text("hi");
  LOGFONTA lf = TestFont();
  CUAOSticker made(text, lf);
  EXPECT_EQ(made.strText, "hi");
  EXPECT_EQ(std::memcmp(&made.lfFont, &lf, sizeof lf), 0);
  // The constructor taking text and font leaves the fill red, unlike the default constructor's
  // yellow.
  EXPECT_EQ(made.crColor, 0x000000FFu);
  EXPECT_EQ(made.bAutoAdjust, 1);
  EXPECT_EQ(made.iType, 2);
  EXPECT_EQ(made.IsEmpty(), 0);
  // An empty note is empty whatever bEmpty says.
  note.bEmpty = 0;
  EXPECT_EQ(note.IsEmpty(), 1);
  // The reverse holds too: a note with text is not empty even when the flag is set.
  made.bEmpty = 1;
  EXPECT_EQ(made.IsEmpty(), 0);
}

TEST(StickerTest, RecordHoldsTheTextColourTwice) {
  CUAOSticker note = Note("abc");
  note.bAutoAdjust = 0;
  // After the base come the text, the font, the text colour once more, and the auto-adjust flag as
  // the last four bytes.
  const Bytes record = Cat({kNoteBase, ArString("abc"), kFont, U32(0x000000FF), U32(0)});
  EXPECT_EQ(Store(note), record);

  // The second text colour is the one that stays.
  Bytes stored = record;
  // Makes the two stored colours differ. Offset 24 follows 4 bytes of fill, 16 of rectangle and 4
  // of pen width; the repeat starts 8 bytes from the end, ahead of the 4-byte flag.
  stored[24] = 0x11;
  stored[stored.size() - 8] = 0x22;
  CUAOSticker loaded;
  EXPECT_EQ(Load(loaded, stored), 0u);
  EXPECT_EQ(loaded.crTextColor, 0x00000022u);
  EXPECT_EQ(loaded.strText, "abc");
  EXPECT_EQ(loaded.bAutoAdjust, 0);
  EXPECT_EQ(loaded.rcPos.bottom, 40);
  EXPECT_EQ(std::memcmp(&loaded.lfFont, kFont.data(), 60), 0);
  EXPECT_EQ(loaded.iType, 2);
  ExpectEveryCutRaisesEndOfFile([] { return std::make_unique<CUAOSticker>(); }, record);
}

TEST(StickerTest, UnterminatedFaceNameRoundTripsAndReadsBounded) {
  Bytes font = kFont;
  // Fills the whole face name field and leaves no terminator, so FaceName has to stop at 32
  // characters by itself.
  std::memset(font.data() + 28, 'W', 32);
  CUAOSticker note;
  Load(note, Cat({kNoteBase, ArString(""), font, U32(0xFF), U32(1)}));
  EXPECT_EQ(uao::annotations::FaceName(note.lfFont), std::string(32, 'W'));
  // Storing must reproduce the 32 bytes exactly, without forcing a terminator into the last one.
  EXPECT_EQ(Store(note), Cat({kNoteBase, ArString(""), font, U32(0xFF), U32(1)}));
  EXPECT_EQ(uao::annotations::FaceName(TestFont()), "Arial");
}

TEST(StickerTest, AssignmentKeepsKindAndFontCopyConstructionDoesNot) {
  CUAOSticker src = Note("text");
  src.bAutoAdjust = 0;
  src.crTextColor = 0x00123456;
  CUAOSticker assigned;
  assigned = src;
  EXPECT_EQ(assigned.iType, 2);
  EXPECT_EQ(std::memcmp(&assigned.lfFont, &src.lfFont, sizeof(LOGFONTA)), 0);
  EXPECT_EQ(assigned.strText, "text");
  EXPECT_EQ(assigned.bAutoAdjust, 0);
  EXPECT_EQ(assigned.crTextColor, 0x00123456u);
  EXPECT_EQ(assigned == src, 1);

  CUAOSticker copy(src);
  // A copy-constructed note has iType 0 instead of 2, so code that relies on the kind must set it
  // or use assignment.
  EXPECT_EQ(copy.iType, 0);
  EXPECT_EQ(copy.strText, "text");
  EXPECT_EQ(copy.bAutoAdjust, 0);
  EXPECT_EQ(copy.crColor, 0x0000FFFFu);
  EXPECT_EQ(copy.crTextColor, 0x00123456u);
  EXPECT_EQ(copy.rcPos.right, 30);
  // The copy keeps the default font rather than the source's.
  CUAOSticker fresh;
  EXPECT_EQ(std::memcmp(&copy.lfFont, &fresh.lfFont, sizeof(LOGFONTA)), 0);
  // The two compare equal although font and kind differ, because neither takes part in the
  // comparison.
  EXPECT_EQ(copy == src, 1);
}

TEST(StickerTest, ComparisonTable) {
  struct Case {
    // Applied to one of two identical notes, so each row shows the effect of a single field. Text,
    // both colours and the auto-adjust flag count; font, kind and bEmpty do not.
    void (*change)(CUAOSticker&);
    int equal;
  };
  const Case cases[] = {
      {[](CUAOSticker&) {}, 1},
      {[](CUAOSticker& n) { n.strText = "abd"; }, 0},
      {[](CUAOSticker& n) { n.strText = "ab"; }, 0},
      {[](CUAOSticker& n) { n.crTextColor = 1; }, 0},
      {[](CUAOSticker& n) { n.bAutoAdjust = 0; }, 0},
      {[](CUAOSticker& n) { n.crColor = 1; }, 0},
      {[](CUAOSticker& n) { n.lfFont.lfHeight = 99; }, 1},
      {[](CUAOSticker& n) { n.iType = 0; }, 1},
      {[](CUAOSticker& n) { n.bEmpty = 1; }, 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CUAOSticker a = Note("abc");
    CUAOSticker b = Note("abc");
    cases[i].change(b);
    EXPECT_EQ(a == b, cases[i].equal) << i;
  }
}

TEST(StickerTest, Capabilities) {
  CUAOSticker note;
  // Indexed by code - 1000, so a note answers 1 for codes 1001, 1003, 1004 and 1005.
  const int expected[] = {0, 1, 0, 1, 1, 1, 0};
  for (int code = 1000; code <= 1006; ++code) EXPECT_EQ(note.AskCapability(code), expected[code - 1000]) << code;
  // The runtime class information does not link a note to CUAO, so a kind test has to name
  // CUAOSticker itself.
  EXPECT_FALSE(note.IsKindOf(RUNTIME_CLASS(CUAO)));
  EXPECT_TRUE(note.IsKindOf(RUNTIME_CLASS(CUAOSticker)));
}

// Search cases shared by the note and the free text.
struct FindCase {
  const char* text;
  // May be null, which is why the failure messages print the word null in its place.
  const char* sub;
  int bMatchCase;
  int found;
};

// An empty search string is found in any text, even an empty one, while a null one is never found.
// A match may also run across a line break.
const FindCase kFindCases[] = {
    {"xabcx", "ABC", 0, 1},
    {"xabcx", "ABC", 1, 0},
    {"xabcx", "abc", 1, 1},
    {"xabcx", "", 0, 1},
    {"xabcx", "", 1, 1},
    {"", "", 1, 1},
    {"", "a", 0, 0},
    {"xabcx", nullptr, 0, 0},
    {"Line one\r\nLine TWO", "two", 0, 1},
    {"Line one\r\nLine TWO", "e\r\nL", 1, 1},
};

// Both kinds go through one table, so a change to the search in one of them must be made in the
// other.
TEST(TextSearchTest, NoteAndTextFindTheSameWay) {
  for (const FindCase& c : kFindCases) {
    CUAOSticker note = Note(c.text);
    CUAOText text;
    CString s(c.text);
    text.SetText(s);
    EXPECT_EQ(note.Find(c.sub, c.bMatchCase), c.found) << c.text << " / " << (c.sub ? c.sub : "null");
    EXPECT_EQ(text.Find(c.sub, c.bMatchCase), c.found) << c.text << " / " << (c.sub ? c.sub : "null");
  }
}

class DoubleByteSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old code page has to be read before the switch, or TearDown would restore 932 and affect
    // later tests.
    saved_ = GetACP();
    uao::win::SetAnsiCodePage(932);
  }
  void TearDown() override { uao::win::SetAnsiCodePage(saved_); }
  UINT saved_ = 1252;
};

// Case-insensitive search must not treat a trail byte as a letter: raising 0x61 to 0x41 would make
// 0x83 0x61 equal to 0x83 0x41, a different character. In 0x83 0x61 0x61 the last byte stands
// alone, so it is a real 'a' and matches 'A'.
TEST_F(DoubleByteSearchTest, TrailBytesAreNeitherMatchedNorUpperCased) {
  // 0x83 0x61 is one character in code page 932; its trail byte is the code of 'a'.
  const FindCase cases[] = {
      {"x\x83\x61y", "a", 1, 0},
      {"x\x83\x61y", "A", 0, 0},
      {"x\x83\x61y", "\x83\x61", 1, 1},
      {"x\x83\x61y", "\x83\x41", 0, 0},
      {"x\x83\x61y", "X", 0, 1},
      {"\x83\x61\x61", "A", 0, 1},
      // The second byte of 0x83 0x83 is a trail byte, so the search must not start there.
      {"\x83\x83\x61", "\x83\x61", 1, 0},
  };
  for (const FindCase& c : cases) {
    CUAOSticker note = Note(c.text);
    EXPECT_EQ(note.Find(c.sub, c.bMatchCase), c.found) << c.text << " / " << c.sub;
  }
}

TEST(TextTest, Defaults) {
  CUAOText text;
  EXPECT_TRUE(text.strText.IsEmpty());
  EXPECT_EQ(text.pEdit, nullptr);
  EXPECT_EQ(text.HasEdit(), 0);
  EXPECT_EQ(text.crTextColor, 0x000000FFu);
  EXPECT_EQ(text.crColor, 0x000000FFu);
  EXPECT_EQ(text.iType, 3);
  // Unlike a note, a free text without any characters does not report itself empty; the answer
  // follows bEmpty.
  EXPECT_EQ(text.IsEmpty(), 0);

  LOGFONTA lf = TestFont();
  CUAOText made(&lf, 0x00ABCDEF);
  EXPECT_EQ(std::memcmp(&made.lfFont, &lf, sizeof lf), 0);
  EXPECT_EQ(made.crTextColor, 0x00ABCDEFu);
  EXPECT_EQ(made.iType, 3);
}

TEST(TextTest, RecordEndsWithTheTextColourAgain) {
  LOGFONTA lf = TestFont();
  CUAOText text(&lf, 0x000000FF);
  text.crColor = 0x0000FFFF;
  text.rcPos = {10, 20, 30, 40};
  CString s("Hello\r\nyou");
  text.SetText(s);
  // Same layout as a note's record, but it stops after the repeated text colour, since a free text
  // has no auto-adjust flag.
  const Bytes record = Cat({kNoteBase, ArString("Hello\r\nyou"), kFont, U32(0x000000FF)});
  EXPECT_EQ(Store(text), record);

  CUAOText loaded;
  // The flag is not part of the record, so loading must leave it as it was.
  loaded.bEmpty = 0;
  EXPECT_EQ(Load(loaded, record), 0u);
  EXPECT_EQ(loaded.strText, "Hello\r\nyou");
  EXPECT_EQ(loaded.iType, 3);
  EXPECT_EQ(loaded.bEmpty, 0);
  EXPECT_EQ(loaded == text, 1);
  ExpectEveryCutRaisesEndOfFile([] { return std::make_unique<CUAOText>(); }, record);
}

TEST(TextTest, SetTextClearsTheEmptyFlag) {
  CUAOText text;
  text.bEmpty = 1;
  CString empty;
  // Setting an empty string leaves the flag raised; it takes at least one character to clear it.
  text.SetText(empty);
  EXPECT_EQ(text.IsEmpty(), 1);
  CString word("word");
  text.SetText(word);
  EXPECT_EQ(text.IsEmpty(), 0);

  text.bEmpty = 1;
  // The length argument decides, not a terminator: 3 of these 4 bytes are taken, including the
  // zero in the middle, and the 'c' is left out.
  char bytes[] = {'a', '\0', 'b', 'c'};
  text.SetText(bytes, 3);
  EXPECT_EQ(text.IsEmpty(), 0);
  EXPECT_EQ(text.strText.GetLength(), 3);
  EXPECT_EQ(std::memcmp(static_cast<LPCSTR>(text.GetText()), "a\0b", 3), 0);

  text.bEmpty = 1;
  // A length of zero empties the text and, like an empty string, leaves the flag set.
  text.SetText(bytes, 0);
  EXPECT_TRUE(text.strText.IsEmpty());
  EXPECT_EQ(text.IsEmpty(), 1);
  // A null pointer with a positive length, and a valid pointer with a negative one, both result in
  // empty text.
  text.SetText(nullptr, 5);
  EXPECT_TRUE(text.strText.IsEmpty());
  text.SetText(bytes, -1);
  EXPECT_TRUE(text.strText.IsEmpty());
}

TEST(TextTest, WideFontIsWidenedWithoutSignAndItsNameBounded) {
  tagWLOGFONT wide{};
  // Read as a signed 16-bit value this would be -16; the conversion zero-extends it, so the height
  // becomes 65520. The escapement 0x8000 likewise becomes 32768, not -32768.
  wide.lfHeight = 0xFFF0;
  wide.lfWidth = 7;
  wide.lfEscapement = 0x8000;
  wide.lfOrientation = 1;
  wide.lfWeight = 700;
  wide.lfItalic = 1;
  wide.lfUnderline = 2;
  wide.lfStrikeOut = 3;
  wide.lfCharSet = 128;
  wide.lfOutPrecision = 5;
  wide.lfClipPrecision = 6;
  wide.lfQuality = 7;
  wide.lfPitchAndFamily = 8;
  // The source name fills its field without a terminator; the result keeps 31 characters so that
  // the last byte can end the string.
  std::memset(wide.lfFaceName, 'N', LF_FACESIZE);
  CUAOText text;
  text.SetFont(&wide);
  EXPECT_EQ(text.lfFont.lfHeight, 65520);
  EXPECT_EQ(text.lfFont.lfWidth, 7);
  EXPECT_EQ(text.lfFont.lfEscapement, 32768);
  EXPECT_EQ(text.lfFont.lfOrientation, 1);
  EXPECT_EQ(text.lfFont.lfWeight, 700);
  EXPECT_EQ(text.lfFont.lfItalic, 1);
  EXPECT_EQ(text.lfFont.lfUnderline, 2);
  EXPECT_EQ(text.lfFont.lfStrikeOut, 3);
  EXPECT_EQ(text.lfFont.lfCharSet, 128);
  EXPECT_EQ(text.lfFont.lfOutPrecision, 5);
  EXPECT_EQ(text.lfFont.lfClipPrecision, 6);
  EXPECT_EQ(text.lfFont.lfQuality, 7);
  EXPECT_EQ(text.lfFont.lfPitchAndFamily, 8);
  EXPECT_EQ(std::string(text.lfFont.lfFaceName), std::string(31, 'N'));

  std::strcpy(wide.lfFaceName, "Tahoma");
  text.SetFont(&wide);
  EXPECT_EQ(std::string(text.lfFont.lfFaceName), "Tahoma");
  // Index 6 is the terminator, and the source still holds an 'N' at index 7 from the fill above. A
  // zero here shows that the rest of the field is cleared and not copied along.
  EXPECT_EQ(text.lfFont.lfFaceName[7], '\0');

  // A LOGFONTA passes through SetFont and GetFont unchanged, byte for byte.
  LOGFONTA lf = TestFont();
  text.SetFont(&lf);
  LOGFONTA out{};
  text.GetFont(&out);
  EXPECT_EQ(std::memcmp(&out, &lf, sizeof lf), 0);
}

TEST(TextTest, CopiesAndComparison) {
  LOGFONTA lf = TestFont();
  CUAOText src(&lf, 0x00112233);
  CString s("abc");
  src.SetText(s);
  src.rcPos = {1, 2, 3, 4};

  CUAOText assigned;
  assigned = src;
  EXPECT_EQ(assigned.iType, 3);
  EXPECT_EQ(assigned.strText, "abc");
  EXPECT_EQ(assigned.crTextColor, 0x00112233u);
  EXPECT_EQ(std::memcmp(&assigned.lfFont, &lf, sizeof lf), 0);
  EXPECT_EQ(assigned == src, 1);

  CUAOText copy(src);
  // Copy construction resets the kind to 0 here as well, while the assignment above ends with kind
  // 3.
  EXPECT_EQ(copy.iType, 0);
  EXPECT_EQ(copy.strText, "abc");
  EXPECT_EQ(copy.crTextColor, 0x00112233u);
  EXPECT_EQ(copy.pEdit, nullptr);
  EXPECT_EQ(copy == src, 1);

  // The font is outside the comparison, so changing it leaves the two equal.
  copy.lfFont.lfHeight = 1;
  EXPECT_EQ(copy == src, 1);
  copy.crTextColor = 0;
  EXPECT_EQ(copy == src, 0);
  // The colour is put back first so that the changed text is the one difference that counts.
  copy.crTextColor = src.crTextColor;
  copy.strText = "abd";
  EXPECT_EQ(copy == src, 0);
}

TEST(TextTest, SetPosKeepsTheRectangleAndCapabilities) {
  CUAOText text;
  // Left exceeds right and top exceeds bottom; SetPos stores the corners as given, so readers of
  // rcPos must cope with an inverted rectangle.
  RECT inverted{9, 8, 1, 2};
  text.SetPos(&inverted);
  EXPECT_EQ(text.rcPos.left, 9);
  EXPECT_EQ(text.rcPos.bottom, 2);
  // Of these codes a free text answers 1 just for 1003, where a note also does so for 1001, 1004
  // and 1005.
  for (int code = 1000; code <= 1006; ++code) EXPECT_EQ(text.AskCapability(code), code == 1003 ? 1 : 0) << code;
}

}  // namespace
