/*
 * Checks three helpers: the hit test of a point against a pen stroke, the copy of a global memory
 * block, and the lookup of a text in the string file that UAO_STRINGS names. The hit test runs
 * from a table of cases. The other two depend on process-wide state, namely the forced allocation
 * failure, the ANSI code page and the environment variable, so their fixtures reset it in
 * TearDown. A string test writes its file first and then calls LoadStringFromFile.
 */
#include "host_bindings/support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/win/code_page.h"
#include "platform/win/global_memory.h"

namespace {

// line holds two end points, (left, top) and (right, bottom), not a box, so left may exceed right.
// penWidth is the full width, and why is printed when the case fails.
struct LineCase {
  RECT line;
  int x;
  int y;
  int penWidth;
  BOOL hit;
  const char* why;
};

// The tolerance is max(penWidth / 2, 2); distances worked out by hand.
TEST(PtInLine, HitsWithinHalfThePenWidth) {
  // For the case (14, 4) with pen 10 the tolerance is 5; the point lies (4, 4) past the end (10,
  // 0), sqrt 32 = 5.66 away, so it misses. The lines from INT_MIN to INT_MAX have coordinate
  // differences of 2^32 - 1, and the sum of two such squares passes 64 bits, so plain integer
  // arithmetic would overflow there.
  const LineCase cases[] = {
      {{0, 0, 10, 0}, 5, 0, 1, TRUE, "on a horizontal line"},
      {{0, 0, 10, 0}, 5, 2, 1, TRUE, "2 away: the smallest tolerance"},
      {{0, 0, 10, 0}, 5, -2, 1, TRUE, "2 away on the other side"},
      {{0, 0, 10, 0}, 5, 3, 1, FALSE, "3 away"},
      {{0, 0, 10, 0}, -2, 0, 1, TRUE, "2 before the start"},
      {{0, 0, 10, 0}, 12, 0, 1, TRUE, "2 after the end"},
      {{0, 0, 10, 0}, 13, 0, 1, FALSE, "3 after the end"},
      {{0, 0, 10, 0}, -1, -2, 1, FALSE, "sqrt 5 from the start: ends are round"},
      {{10, 0, 0, 0}, 5, 2, 1, TRUE, "the same line drawn backwards"},
      {{0, 0, 10, 0}, 5, 5, 10, TRUE, "half of a 10 wide pen"},
      {{0, 0, 10, 0}, 5, 6, 10, FALSE, "just outside a 10 wide pen"},
      {{0, 0, 10, 0}, 13, 4, 10, TRUE, "5 from the end (3, 4)"},
      {{0, 0, 10, 0}, 14, 4, 10, FALSE, "sqrt 32 from the end"},
      {{0, 0, 8, 6}, 4, -1, 7, TRUE, "3.2 from a 3-4-5 line, half width 3.5"},
      {{0, 0, 8, 6}, 4, -1, 6, FALSE, "3.2 from a 3-4-5 line, half width 3"},
      {{0, 0, 10, 0}, 5, 3, 7, TRUE, "half width 3.5, not 3"},
      {{3, 0, 3, 10}, 5, 5, 0, TRUE, "2 beside a vertical line"},
      {{3, 0, 3, 10}, 6, 5, 0, FALSE, "3 beside a vertical line"},
      {{0, 0, 10, 10}, 6, 4, 1, TRUE, "sqrt 2 from a diagonal"},
      {{0, 0, 10, 10}, 7, 3, 1, FALSE, "2 sqrt 2 from a diagonal"},
      {{4, 4, 4, 4}, 4, 4, 1, TRUE, "a point line at itself"},
      {{4, 4, 4, 4}, 4, 6, 1, TRUE, "2 from a point line"},
      {{4, 4, 4, 4}, 5, 6, 1, FALSE, "sqrt 5 from a point line"},
      {{0, 0, 10, 0}, 5, 3, -10, FALSE, "a negative width counts as 0"},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0, 1, TRUE, "on a diagonal across the whole plane"},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 2, 1, TRUE, "sqrt 2 from it"},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 3, 1, FALSE, "3 / sqrt 2 from it"},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, INT_MIN, 1, FALSE, "the far corner"},
      {{INT_MIN, 0, INT_MAX, 0}, INT_MAX, 2, 1, TRUE, "2 above the far end"},
      {{INT_MIN, 0, INT_MAX, 0}, INT_MAX, 3, 1, FALSE, "3 above the far end"},
      {{0, 0, 0, 0}, (1 << 30) - 1, 0, INT_MAX, TRUE, "2^30 - 1 from a point, half width 2^30 - 0.5"},
      {{0, 0, 0, 0}, 1 << 30, 0, INT_MAX, FALSE, "2^30 from a point"},
  };
  for (const auto& c : cases) {
    RECT line = c.line;
    EXPECT_EQ(PtInLine(&line, c.x, c.y, c.penWidth), c.hit) << c.why;
  }
  EXPECT_FALSE(PtInLine(nullptr, 0, 0, 1));
}

// Compares the number of live global blocks before and after each test, so a test must free its
// sources and its copies itself.
class CopyHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { baseline_ = uao::win::LiveGlobalBlocks(); }
  void TearDown() override {
    // Clears a failure armed by the test, so that it cannot hit an allocation of a later one.
    uao::win::FailGlobalAllocationAfter(0);
    EXPECT_EQ(uao::win::LiveGlobalBlocks(), baseline_);
  }
  size_t baseline_ = 0;
};

TEST_F(CopyHandleTest, CopiesTheBytesIntoANewMoveableBlock) {
  HGLOBAL source = GlobalAlloc(GMEM_FIXED, 5);
  // A GMEM_FIXED handle is itself the address of the bytes, so it needs no lock.
  std::memcpy(source, "bytes", 5);
  HGLOBAL copy = CopyHandle(source);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  EXPECT_EQ(GlobalSize(copy), 5u);
  const void* bytes = GlobalLock(copy);
  EXPECT_NE(bytes, copy) << "the copy is moveable";
  // The GlobalLock above is the one lock counted, so CopyHandle handed the block back unlocked.
  EXPECT_EQ(GlobalFlags(copy) & GMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(std::memcmp(bytes, "bytes", 5), 0);
  GlobalUnlock(copy);
  GlobalFree(copy);

  // A locked source stays locked once.
  HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 3);
  GlobalLock(moveable);
  HGLOBAL again = CopyHandle(moveable);
  EXPECT_EQ(GlobalFlags(moveable) & GMEM_LOCKCOUNT, 1u);
  GlobalUnlock(moveable);
  for (HGLOBAL h : {source, moveable, again}) GlobalFree(h);
}

TEST_F(CopyHandleTest, NullInvalidEmptyAndExhausted) {
  EXPECT_EQ(CopyHandle(nullptr), nullptr);
  // The address of a local variable is no global memory handle.
  int local = 0;
  EXPECT_EQ(CopyHandle(&local), nullptr);

  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  HGLOBAL emptyCopy = CopyHandle(empty);
  // A block of size 0 still has a handle, so its copy is not null, unlike the copy of a null
  // handle.
  ASSERT_NE(emptyCopy, nullptr);
  EXPECT_EQ(GlobalSize(emptyCopy), 0u);

  HGLOBAL source = GlobalAlloc(GMEM_MOVEABLE, 16);
  // Makes the allocation inside CopyHandle fail; the source stays with the caller, who frees it
  // below.
  uao::win::FailGlobalAllocationAfter(1);
  EXPECT_EQ(CopyHandle(source), nullptr);
  for (HGLOBAL h : {empty, emptyCopy, source}) GlobalFree(h);
}

// Points UAO_STRINGS at a string file of the given text for one test.
class LoadStringTest : public ::testing::Test {
 protected:
  void SetUp() override { codePage_ = GetACP(); }
  void TearDown() override {
    unsetenv("UAO_STRINGS");
    uao::win::SetAnsiCodePage(codePage_);
  }

  void UseStringFile(const std::string& name, const std::string& utf8) {
    const std::string path = ::testing::TempDir() + name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the variable names the file.
    std::ofstream(path, std::ios::binary) << utf8;
    setenv("UAO_STRINGS", path.c_str(), 1);
  }

  UINT codePage_ = 0;
};

TEST_F(LoadStringTest, FindsTheKeyOrFallsBack) {
  UseStringFile("uao_strings_basic.ini", "[VEViz]\nIDSOK = Fine \nIDS_NOTE=Caf\u00e9 \u65e5\n");
  EXPECT_EQ(std::string(LoadStringFromFile("VEViz", "IDSOK", "")), "Fine");
  EXPECT_EQ(std::string(LoadStringFromFile("VEViz", "IDSOK", "default")), "Fine");
  // An empty default makes the key itself the answer; a given default takes its place.
  EXPECT_EQ(std::string(LoadStringFromFile("VEViz", "IDS_MISSING", "")), "IDS_MISSING");
  EXPECT_EQ(std::string(LoadStringFromFile("VEViz", "IDS_MISSING", "default")), "default");
  EXPECT_EQ(std::string(LoadStringFromFile("Elsewhere", "IDSOK", "")), "IDSOK");
  EXPECT_EQ(std::string(LoadStringFromFile("VEViz", "IDS_NOTE", "")), "Caf\xe9 ?") << "1252 has no kanji";

  setenv("UAO_STRINGS", (::testing::TempDir() + "uao_strings_absent.ini").c_str(), 1);
  EXPECT_EQ(std::string(LoadStringFromFile("VEViz", "IDSOK", "")), "IDSOK") << "a missing file";
}

TEST_F(LoadStringTest, ConvertsToTheAnsiCodePage) {
  UseStringFile("uao_strings_japanese.ini", "[VEViz]\nIDS_NOTE=\u30e1\u30e2\n");
  uao::win::SetAnsiCodePage(932);
  // Each of the two katakana takes two bytes in code page 932.
  EXPECT_EQ(std::string(LoadStringFromFile("VEViz", "IDS_NOTE", "")), "\x83\x81\x83\x82");
}

TEST_F(LoadStringTest, ReadsAgainWhenTheFileChanges) {
  UseStringFile("uao_strings_first.ini", "[VEViz]\nIDSOK=first\n");
  EXPECT_EQ(std::string(LoadStringFromFile("VEViz", "IDSOK", "")), "first");
  UseStringFile("uao_strings_second.ini", "[VEViz]\nIDSOK=second\n");
  EXPECT_EQ(std::string(LoadStringFromFile("VEViz", "IDSOK", "")), "second");
  // The same path as before with longer text: a cached copy keyed by the path alone would still
  // answer "second".
  UseStringFile("uao_strings_second.ini", "[VEViz]\nIDSOK=second, rewritten\n");
  EXPECT_EQ(std::string(LoadStringFromFile("VEViz", "IDSOK", "")), "second, rewritten");
}

// Without UAO_STRINGS a build tree reads the default file of the source tree, which must
// hold every key the library asks for.
TEST_F(LoadStringTest, DefaultFileHoldsEveryKeyTheLibraryUses) {
  unsetenv("UAO_STRINGS");
  const char* keys[] = {"IDS_NOTE",
                        "IDS_STICKER_AUTO_ADJUST_SIZE",
                        "IDS_BUTTON_FONT",
                        "IDS_BUTTON_COLOR",
                        "IDSOK",
                        "IDSCANCEL",
                        "IDS_STICKERTITLE",
                        "IDS_WIDTH",
                        "IDC_TINNER",
                        "IDS_THICKER",
                        "IDS_STYLE",
                        "IDS_LINETITLE",
                        "AFX_IDS_APP_TITLE",
                        "IDS_ERR_ANNOTATIONFILE"};
  // With an empty default a missing key comes back as its own name, so a result equal to the key
  // means the file lacks it.
  for (const char* key : keys) EXPECT_NE(std::string(LoadStringFromFile("VEViz", key, "")), key) << key;
  EXPECT_EQ(std::string(LoadStringFromFile("VEViz", "IDS_LINETITLE", "")), "Line Property");
  EXPECT_EQ(std::string(LoadStringFromFile("VEViz", "IDS_BUTTON_FONT", "")), "Font...");
}

}  // namespace
