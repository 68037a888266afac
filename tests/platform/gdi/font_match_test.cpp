/*
 * Checks how a requested Windows font is resolved in two steps: ClassifyFace sorts a face name,
 * character set and pitch bits into a FontClass, and MatchFont turns a filled LOGFONTA into a font
 * file. One table drives both calls, so a row has to hold for the class and for the family that
 * MatchFont reports. The later tests cover repeated requests, real against synthetic bold, and a
 * face name that fills its array.
 */
#include "platform/gdi/font_match.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/text_constants.h"

namespace uao::gdi {
namespace {

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
// terminated and a longer one is cut.
LOGFONTA Describe(const char* face, BYTE charset = DEFAULT_CHARSET, BYTE pitchAndFamily = 0, LONG weight = 400) {
  LOGFONTA lf{};
  lf.lfHeight = -16;
  lf.lfWeight = weight;
  lf.lfCharSet = charset;
  lf.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// The rows pin an order of precedence: Arial stays kSans under FF_MODERN but becomes kCjk under
// SHIFTJIS_CHARSET, while the pitch bits decide for No Such Face.
struct FaceCase {
  const char* face;
  BYTE charset;
  BYTE pitchAndFamily;
  FontClass expected;
};

// Windows face names, code-page spellings of far-eastern names, character sets and pitch bits.
const FaceCase kFaceCases[] = {
    {"MS Sans Serif", DEFAULT_CHARSET, 0, FontClass::kSans},
    {"MS Shell Dlg", DEFAULT_CHARSET, 0, FontClass::kSans},
    {"ms shell dlg 2", DEFAULT_CHARSET, 0, FontClass::kSans},
    {"Microsoft Sans Serif", ANSI_CHARSET, 0, FontClass::kSans},
    {"Tahoma", ANSI_CHARSET, 0, FontClass::kSans},
    {"Arial", ANSI_CHARSET, FF_MODERN, FontClass::kSans},
    {"Helvetica", ANSI_CHARSET, 0, FontClass::kSans},
    {"", DEFAULT_CHARSET, 0, FontClass::kSans},
    {"Times New Roman", ANSI_CHARSET, 0, FontClass::kSerif},
    {"Courier New", ANSI_CHARSET, 0, FontClass::kMono},
    {"Courier", ANSI_CHARSET, 0, FontClass::kMono},
    {"Fixedsys", ANSI_CHARSET, 0, FontClass::kMono},
    {"Terminal", OEM_CHARSET, 0, FontClass::kMono},
    {"MS Gothic", SHIFTJIS_CHARSET, 0, FontClass::kCjk},
    {"\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e", DEFAULT_CHARSET, 0, FontClass::kCjk},
    {"MS Mincho", DEFAULT_CHARSET, 0, FontClass::kCjk},
    {"MS UI Gothic", DEFAULT_CHARSET, 0, FontClass::kCjk},
    {"SimSun", GB2312_CHARSET, 0, FontClass::kCjk},
    {"MingLiU", CHINESEBIG5_CHARSET, 0, FontClass::kCjk},
    {"Gulim", HANGUL_CHARSET, 0, FontClass::kCjk},
    {"Batang", DEFAULT_CHARSET, 0, FontClass::kCjk},
    {"Arial", SHIFTJIS_CHARSET, 0, FontClass::kCjk},
    {"", HANGUL_CHARSET, 0, FontClass::kCjk},
    {"No Such Face", ANSI_CHARSET, FF_ROMAN | VARIABLE_PITCH, FontClass::kSerif},
    {"No Such Face", ANSI_CHARSET, FIXED_PITCH, FontClass::kMono},
    {"No Such Face", ANSI_CHARSET, FF_SWISS, FontClass::kSans},
};

TEST(FontMatch, WindowsFacesMapToTheirClassAndItsFirstInstalledFamily) {
  for (const FaceCase& c : kFaceCases) {
    SCOPED_TRACE(c.face);
    EXPECT_EQ(ClassifyFace(c.face, c.charset, c.pitchAndFamily), c.expected);
    const auto match = MatchFont(Describe(c.face, c.charset, c.pitchAndFamily));
    // The match is dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(match.has_value());
    // The build installs the first family of every class.
    EXPECT_EQ(match->family, FamiliesOf(c.expected)[0]);
    EXPECT_FALSE(match->path.empty());
  }
}

TEST(FontMatch, IsDeterministicAndKeepsStyles) {
  const auto first = MatchFont(Describe("Arial"));
  const auto again = MatchFont(Describe("Arial"));
  ASSERT_TRUE(first && again);
  EXPECT_EQ(first->path, again->path);
  EXPECT_EQ(first->index, again->index);

  const auto bold = MatchFont(Describe("Arial", ANSI_CHARSET, 0, FW_BOLD));
  ASSERT_TRUE(bold);
  // A separate file for weight 700 shows that the bold is a real face, which is why nothing is
  // synthesized.
  EXPECT_NE(bold->path, first->path);
  EXPECT_FALSE(bold->syntheticBold);

  // The CJK font has no bold face, so bold is made up.
  const auto cjk_bold = MatchFont(Describe("MS Gothic", SHIFTJIS_CHARSET, 0, FW_BOLD));
  ASSERT_TRUE(cjk_bold);
  EXPECT_TRUE(cjk_bold->syntheticBold);
}

TEST(FontMatch, FaceNameNeedNotBeTerminated) {
  LOGFONTA lf = Describe("");
  // This overwrites the terminator left by Describe, so a reader has to stop after LF_FACESIZE
  // characters by itself.
  std::memset(lf.lfFaceName, 'A', LF_FACESIZE);
  EXPECT_EQ(ClassifyFace(lf.lfFaceName, ANSI_CHARSET, 0), FontClass::kSans);
  EXPECT_TRUE(MatchFont(lf).has_value());
}

}  // namespace
}  // namespace uao::gdi
