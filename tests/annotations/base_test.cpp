/*
 * Exercises what CUAO does by itself: constructor defaults, which fields copying and comparison
 * take in, the bytes of its record and its run-time class entry. Fill makes an object unlike a
 * fresh one, so a field that was skipped can be told from one that was copied. Store turns an
 * object into a record and Load reads it back, returning the number of bytes left unread. The
 * resolution values and the screen dpi belong to the whole process, so the tests that change them
 * put them back before they end.
 */
#include "annotations/base.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "annotations/record.h"
#include "platform/afx/exceptions.h"
#include "platform/gdi/gdi.h"
#include "tests/annotations/record_bytes.h"

namespace {

using uao::annotations::testing::Bytes;
using uao::annotations::testing::Hex;
using uao::annotations::testing::Load;
using uao::annotations::testing::LoadLenient;
using uao::annotations::testing::Store;

// Works on raw bytes, so for a struct it also covers padding and whatever follows a string's
// terminator. A size of 0 gives true.
bool IsZero(const void* data, size_t size) {
  const auto* bytes = static_cast<const BYTE*>(data);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(CUAOTest, DefaultConstructorSetsTheBaseDefaultsAndZeroesTheRest) {
  CUAO a;
  EXPECT_EQ(a.rcPos.left, -100);
  EXPECT_EQ(a.rcPos.top, -100);
  EXPECT_EQ(a.rcPos.right, -100);
  EXPECT_EQ(a.rcPos.bottom, -100);
  EXPECT_EQ(a.iPenWidth, 2);
  EXPECT_EQ(a.iPenStyle, 0);
  EXPECT_EQ(a.iState, 1);
  EXPECT_EQ(a.crColor, 0x000000FFu);
  EXPECT_EQ(a.iType, 0);
  EXPECT_EQ(a.bEmpty, 0);
  EXPECT_EQ(a.IsEmpty(), 0);
  // Fields no kind sets must not carry stale memory into a record.
  EXPECT_EQ(a.crTextColor, 0u);
  EXPECT_TRUE(IsZero(&a.lfFont, sizeof a.lfFont));
  EXPECT_TRUE(IsZero(&a.posStart, sizeof a.posStart));
  EXPECT_TRUE(IsZero(&a.posEnd, sizeof a.posEnd));
}

// A base object whose every field differs from the defaults.
void Fill(CUAO& a) {
  a.rcPos = {1, 2, 3, 4};
  a.iPenWidth = 5;
  a.iPenStyle = 6;
  a.iState = 7;
  a.crColor = 0x00112233;
  a.crTextColor = 0x00445566;
  std::strcpy(a.lfFont.lfFaceName, "Arial");
  a.iType = 9;
  // Marks byte 0 of one position and byte 15 of the other. The assignment test looks at the same
  // two bytes to see that neither position was carried over.
  a.posStart.bytes[0] = 1;
  a.posEnd.bytes[15] = 2;
  a.bEmpty = 1;
}

TEST(CUAOTest, AssignmentCopiesTheBaseFieldsButNotFontKindOrPositions) {
  CUAO src;
  Fill(src);
  // Starts from the defaults, so an empty face name, kind 0 and zero bytes after the assignment
  // mean these fields were left alone. bEmpty is copied, although equality ignores it.
  CUAO dst;
  dst = src;
  EXPECT_EQ(dst.rcPos.left, 1);
  EXPECT_EQ(dst.rcPos.bottom, 4);
  EXPECT_EQ(dst.iPenWidth, 5);
  EXPECT_EQ(dst.iPenStyle, 6);
  EXPECT_EQ(dst.iState, 7);
  EXPECT_EQ(dst.crColor, 0x00112233u);
  EXPECT_EQ(dst.crTextColor, 0x00445566u);
  EXPECT_EQ(dst.bEmpty, 1);
  EXPECT_EQ(dst.lfFont.lfFaceName[0], '\0');
  EXPECT_EQ(dst.iType, 0);
  EXPECT_EQ(dst.posStart.bytes[0], 0);
  EXPECT_EQ(dst.posEnd.bytes[15], 0);

  // The copy constructor leaves the kind out too: iType is 9 in the source and 0 in the copy. The
  // two still compare equal because the kind takes no part in the comparison.
  CUAO copy(src);
  EXPECT_EQ(copy.iType, 0);
  EXPECT_EQ(copy.iPenWidth, 5);
  EXPECT_EQ(copy == src, 1);
}

// One change made to the second of two equal objects, with the int that operator== must then
// return. The lambdas capture nothing, which lets them convert to the plain function pointer.
struct CompareCase {
  const char* name;
  void (*change)(CUAO&);
  int equal;
};

class CUAOCompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CUAOCompareTest, ComparesTheBaseFields) {
  CUAO a;
  Fill(a);
  CUAO b;
  Fill(b);
  GetParam().change(b);
  // Compared both ways round, so a comparison that looked at a field on one side only would show
  // up.
  EXPECT_EQ(a == b, GetParam().equal);
  EXPECT_EQ(b == a, GetParam().equal);
}

// Each change picks a value other than the one Fill sets, such as pen width 50 instead of 5. The
// last five cases expect 1, as font, kind, empty flag and positions do not count. The names become
// part of the test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Fields, CUAOCompareTest,
                         ::testing::Values(CompareCase{"PenWidth", [](CUAO& a) { a.iPenWidth = 50; }, 0},
                                           CompareCase{"PenStyle", [](CUAO& a) { a.iPenStyle = 60; }, 0},
                                           CompareCase{"Left", [](CUAO& a) { a.rcPos.left = 10; }, 0},
                                           CompareCase{"Top", [](CUAO& a) { a.rcPos.top = 20; }, 0},
                                           CompareCase{"Right", [](CUAO& a) { a.rcPos.right = 30; }, 0},
                                           CompareCase{"Bottom", [](CUAO& a) { a.rcPos.bottom = 40; }, 0},
                                           CompareCase{"State", [](CUAO& a) { a.iState = 70; }, 0},
                                           CompareCase{"Color", [](CUAO& a) { a.crColor = 0; }, 0},
                                           CompareCase{"TextColor", [](CUAO& a) { a.crTextColor = 0; }, 0},
                                           CompareCase{"Font", [](CUAO& a) { a.lfFont.lfHeight = -16; }, 1},
                                           CompareCase{"Kind", [](CUAO& a) { a.iType = 3; }, 1},
                                           CompareCase{"Empty", [](CUAO& a) { a.bEmpty = 0; }, 1},
                                           CompareCase{"StartPosition", [](CUAO& a) { a.posStart.bytes[3] = 9; }, 1},
                                           CompareCase{"EndPosition", [](CUAO& a) { a.posEnd.bytes[3] = 9; }, 1}),
                         [](const ::testing::TestParamInfo<CompareCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(CUAOTest, StoresTheTwentyEightByteBaseRecord) {
  CUAO a;
  a.crColor = 0x00112233;
  a.rcPos = {10, -20, 300, 0x12345678};
  a.iPenWidth = 7;
  a.crTextColor = 0x00ABCDEF;
  a.iPenStyle = 3;
  a.iState = 9;
  // Seven little-endian 32-bit values, 7 * 4 = 28 bytes: colour, rectangle, pen width, text
  // colour. The top of -20 becomes ec ff ff ff in two's complement and 300, which is 0x12C,
  // becomes 2c 01 00 00.
  const Bytes record =
      Hex("33 22 11 00"
          " 0a 00 00 00  ec ff ff ff  2c 01 00 00  78 56 34 12"
          " 07 00 00 00"
          " ef cd ab 00");
  EXPECT_EQ(Store(a), record);

  CUAO b;
  EXPECT_EQ(Load(b, record), 0u);
  EXPECT_EQ(b.crColor, 0x00112233u);
  EXPECT_EQ(b.rcPos.top, -20);
  EXPECT_EQ(b.rcPos.bottom, 0x12345678);
  EXPECT_EQ(b.iPenWidth, 7);
  EXPECT_EQ(b.crTextColor, 0x00ABCDEFu);
  // Not in the record: the defaults stay.
  EXPECT_EQ(b.iPenStyle, 0);
  EXPECT_EQ(b.iState, 1);
}

TEST(CUAOTest, DefaultObjectStoresItsDefaults) {
  CUAO a;
  // Each rectangle edge of -100 is stored as 0xFFFFFF9C, low byte first: 256 - 100 = 156 = 0x9C.
  EXPECT_EQ(Store(a), Hex("ff 00 00 00  9c ff ff ff 9c ff ff ff 9c ff ff ff 9c ff ff ff  02 00 00 00  00 00 00 00"));
}

TEST(CUAOTest, RecordCutInsideItsFieldsRaisesEndOfFile) {
  CUAO full;
  uao::annotations::testing::ExpectEveryCutRaisesEndOfFile([] { return std::make_unique<CUAO>(); }, Store(full));
}

TEST(CUAOTest, LenientRecordKeepsTheFieldsBeyondTheData) {
  CUAO a;
  a.iPenWidth = 77;
  a.crTextColor = 0x00010203;
  // crColor and rcPos only: pen width and text colour keep their values.
  const Bytes cut = Hex("33 22 11 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00");
  // The 20 bytes hold 4 for the colour and 16 for the rectangle, so the data ends exactly where
  // the pen width would start. The lenient load returns normally there.
  EXPECT_EQ(LoadLenient(a, cut), 0u);
  EXPECT_EQ(a.crColor, 0x00112233u);
  EXPECT_EQ(a.rcPos.bottom, 4);
  EXPECT_EQ(a.iPenWidth, 77);
  EXPECT_EQ(a.crTextColor, 0x00010203u);
}

TEST(CUAOTest, SetPosAndGetPosKeepAnInvertedRectangle) {
  CUAO a;
  // Left lies beyond right and top beyond bottom. Normalising would swap both pairs, so the checks
  // want every edge exactly as it was passed in.
  RECT inverted{50, 60, 10, 20};
  a.SetPos(&inverted);
  EXPECT_EQ(a.rcPos.left, 50);
  EXPECT_EQ(a.rcPos.right, 10);
  const CRect pos = a.GetPos();
  EXPECT_EQ(pos.left, 50);
  EXPECT_EQ(pos.top, 60);
  EXPECT_EQ(pos.right, 10);
  EXPECT_EQ(pos.bottom, 20);
}

TEST(CUAOTest, BaseOperationsDoNothing) {
  CUAO a;
  EXPECT_EQ(a.Find("", 1), 0);
  EXPECT_EQ(a.Find("x", 0), 0);
  EXPECT_EQ(a.DrawToMask(0, nullptr), nullptr);
  for (int code = 1000; code <= 1006; ++code) EXPECT_EQ(a.AskCapability(code), 0) << code;
  EXPECT_EQ(a.MakeTracker(nullptr), nullptr) << "no view window, no tracker";
}

TEST(CUAOTest, ProcessWideValues) {
  // These values are static, so the first two checks hold only if nothing earlier in the process
  // left others behind.
  EXPECT_EQ(CUAO::iResolution, 300);
  EXPECT_EQ(CUAO::GetLogPixsY(), 72);
  CUAO::SetResolution(600);
  CUAO::SetLogPixsY(96);
  EXPECT_EQ(CUAO::iResolution, 600);
  EXPECT_EQ(CUAO::GetLogPixsY(), 96);
  // EXPECT failures do not end the test, so the values are put back even when a check above fails.
  CUAO::SetResolution(300);
  CUAO::SetLogPixsY(72);
}

TEST(CUAOTest, RunTimeClassRecordsCObjectAsBase) {
  CUAO a;
  EXPECT_STREQ(a.GetRuntimeClass()->m_lpszClassName, "CUAO");
  EXPECT_EQ(a.GetRuntimeClass()->m_wSchema, 4u);
  EXPECT_EQ(a.GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CObject));
  EXPECT_TRUE(a.IsKindOf(RUNTIME_CLASS(CUAO)));
  EXPECT_EQ(CRuntimeClass::FromName("CUAO"), RUNTIME_CLASS(CUAO));
  // The caller owns the new object. ASSERT_NE leaves the test on null, before the pointer is used.
  CObject* made = RUNTIME_CLASS(CUAO)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CUAO)));
  delete made;
}

TEST(MakeDefaultLogFontTest, TwelvePointsWithTheFixedByteFields) {
  LOGFONTA lf;
  // Fills the struct with a non-zero pattern, so a field the function did not write would still
  // read 0x5A and fail its check.
  std::memset(&lf, 0x5A, sizeof lf);
  MakeDefaultLogFont(&lf);
  // 12 points at 96 dots per inch: a character height of 96 * 12 / 72 = 16 pixels.
  EXPECT_EQ(lf.lfHeight, -16);
  EXPECT_NE(lf.lfFaceName[0], '\0');
  EXPECT_EQ(lf.lfCharSet, 1);
  EXPECT_EQ(lf.lfOutPrecision, 4);
  EXPECT_EQ(lf.lfClipPrecision, 0x20);
  EXPECT_EQ(lf.lfQuality, 2);
  EXPECT_EQ(lf.lfPitchAndFamily, 0x36);
  // The pattern holds no zero byte, so a terminator inside the LF_FACESIZE bytes must come from
  // the function. memchr stays within the array even if there is none.
  EXPECT_NE(std::memchr(lf.lfFaceName, '\0', LF_FACESIZE), nullptr);
}

TEST(MakeDefaultLogFontTest, FollowsTheScreenResolution) {
  const int saved = uao::gdi::ScreenDpi();
  uao::gdi::SetScreenDpi(144);
  LOGFONTA lf{};
  MakeDefaultLogFont(&lf);
  // Put back before the check, so later tests see the old dpi whatever the outcome.
  uao::gdi::SetScreenDpi(saved);
  // At 144 dots per inch 12 points are 144 * 12 / 72 = 24 pixels; the minus sign marks a character
  // height.
  EXPECT_EQ(lf.lfHeight, -24);
}

}  // namespace
