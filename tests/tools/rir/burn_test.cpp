// rir burn through its binary: every kind's mask merged into pages of every image type, with
// the expected pixels worked out by hand from the merge rules.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <array>

#include "annotations/masked_stamp.h"
#include "tests/tools/rir/annotation_makers.h"
#include "tests/tools/rir/page_types.h"
#include "tests/tools/rir/picture_files.h"
#include "tests/tools/rir/rir_runner.h"

namespace uao::rir::testing {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Blue on the left half, the page on the right half.
CUAOBmpStampWithMask* HalfMaskedStamp(CRect rc) {
  auto* stamp = new CUAOBmpStampWithMask;
  stamp->hImage = MakeStampPicture({{kBlue, kBlue, kBlue, kBlue}, {kBlue, kBlue, kBlue, kBlue}});
  stamp->hMask = MakeStampMask({{0, 0, 255, 255}, {0, 0, 255, 255}});
  stamp->rcPos = rc;
  return stamp;
}

struct Expected {
  std::string type;
  // The yellow mark over the white, black and grey bands, as its Draw ANDs it: white becomes
  // yellow, black stays, grey 100 becomes (100, 100, 0), grey 102 (102, 102, 0). Grey tables
  // take the nearest grey level, (77 R + 150 G + 29 B + 128) / 256: 226 and 89 (16 greys: 221
  // and 85, entries 13 and 5); colour tables the nearest entry by distance: (255, 255, 160) and
  // (100, 100, 63). Two levels show no tint: the mark's outline and dots lie elsewhere.
  std::array<uint32_t, 3> mark;
  // The red line's ink, laid in full: red itself, or its grey level 77.
  uint32_t lineInk;
  // The note's fill in the page's format: the entry nearest to yellow, by distance in colour
  // tables, by grey level 226 in grey tables (221 of 16 greys, entry 13), white on two levels.
  uint32_t noteFill;
  // The 2 x 2 picture red, green / blue, white stretched to 4 x 4: grey levels 77, 149, 29,
  // 255, nearest by level in 16 greys (85, 153, 34, 255), by distance in colour tables, and on
  // two levels black below 128.
  std::array<uint32_t, 4> stamp;
  // The masked stamp: blue where the mask is black; where it is white, the page under it in
  // two levels (the grey band becomes black; a two-level page has white there).
  uint32_t maskedBlue;
  uint32_t maskedPage;
};

const std::vector<Expected>& Expectations() {
  static const std::vector<Expected> rows = {
      {"TwoLevel", {1, 0, 1}, 0, 1, {0, 1, 0, 1}, 0, 1},
      {"Colour4", {2, 0, 4}, 5, 2, {5, 7, 6, 1}, 6, 0},
      {"Grey4", {13, 0, 5}, 5, 13, {5, 9, 2, 15}, 2, 0},
      {"Grey8", {226, 0, 89}, 77, 226, {77, 149, 29, 255}, 29, 0},
      {"Colour8", {2, 0, 4}, 5, 2, {5, 7, 6, 1}, 6, 0},
      {"Rgb24", {kYellow, 0, RGB(100, 100, 0)}, kRed, kYellow, {kRed, kGreen, kBlue, kWhite}, kBlue, 0},
      {"Rgb32", {kYellow, 0, RGB(100, 100, 0)}, kRed, kYellow, {kRed, kGreen, kBlue, kWhite}, kBlue, 0},
  };
  return rows;
}

class RirBurnPageTypes : public ::testing::TestWithParam<size_t> {};

TEST_P(RirBurnPageTypes, EveryKindMergesByTheRulesOfItsMask) {
  const PageType& type = PageTypes()[GetParam()];
  const Expected& want = Expectations()[GetParam()];
  ASSERT_EQ(type.name, want.type);
  TempDir dir;
  const Picture page = MakeBandedPage(type);
  WritePicture(page, codecs::ImageFormat::kBmp, dir / "page.bmp");
  WriteAnnotationFile(dir / "in.rir",
                      {Stamp(CRect(4, 4, 8, 8), {{kRed, kGreen}, {kBlue, kWhite}}),
                       Mark(CRect(10, 10, 60, 20), kYellow), Line(CRect(10, 30, 50, 30), 1, kRed, 0),
                       EmptyNote(CRect(2, 36, 22, 46), kYellow), HalfMaskedStamp(CRect(46, 22, 50, 24))});
  RunResult r = RunRir({"burn", dir / "in.rir", "--page", dir / "page.bmp", "-o", dir / "out.bmp"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Picture out = ReadPicture(dir / "out.bmp");

  EXPECT_EQ(out.BitCount(), type.bitCount);
  EXPECT_EQ(out.DpmX(), kPageDpm);
  ASSERT_EQ(out.Table().size(), type.table.size());
  // The mark covers what its Draw covers: rows 10 to 19, columns 10 to 59.
  EXPECT_EQ(out.Value(20, 15), want.mark[0]);
  EXPECT_EQ(out.Value(40, 15), want.mark[1]);
  EXPECT_EQ(out.Value(55, 15), want.mark[2]);
  EXPECT_EQ(out.Value(57, 18), want.mark[2]);
  EXPECT_EQ(out.Value(20, 20), type.white);
  EXPECT_EQ(out.Value(60, 15), type.grey);
  // The line covers x 10 to 49 of row 30 across all three bands.
  EXPECT_EQ(out.Value(20, 30), want.lineInk);
  EXPECT_EQ(out.Value(40, 30), want.lineInk);
  EXPECT_EQ(out.Value(49, 30), want.lineInk);
  EXPECT_EQ(out.Value(52, 30), type.grey);
  EXPECT_EQ(out.Value(20, 29), type.white);
  EXPECT_EQ(out.Value(20, 31), type.white);
  // The note is 20 x 10 from (2, 36): a black border round the fill.
  EXPECT_EQ(out.Value(2, 36), type.black);
  EXPECT_EQ(out.Value(21, 45), type.black);
  EXPECT_EQ(out.Value(10, 40), want.noteFill);
  EXPECT_EQ(out.Value(22, 40), type.white);
  EXPECT_EQ(out.Value(4, 4), want.stamp[0]);
  EXPECT_EQ(out.Value(7, 5), want.stamp[1]);
  EXPECT_EQ(out.Value(5, 7), want.stamp[2]);
  EXPECT_EQ(out.Value(6, 6), want.stamp[3]);
  EXPECT_EQ(out.Value(46, 22), want.maskedBlue);
  EXPECT_EQ(out.Value(47, 23), want.maskedBlue);
  EXPECT_EQ(out.Value(48, 22), want.maskedPage);
  EXPECT_EQ(out.Value(49, 23), want.maskedPage);
  EXPECT_EQ(out.Value(50, 22), type.grey);
}

INSTANTIATE_TEST_SUITE_P(Types, RirBurnPageTypes, ::testing::Range(size_t{0}, PageTypes().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return PageTypes()[info.param].name; });

Picture BurnOnRgb24(std::initializer_list<CUAO*> oldestFirst) {
  TempDir dir;
  WritePicture(MakeBandedPage(PageTypes()[5]), codecs::ImageFormat::kBmp, dir / "page.bmp");
  WriteAnnotationFile(dir / "in.rir", oldestFirst);
  RunResult r = RunRir({"burn", dir / "in.rir", "--page", dir / "page.bmp", "-o", dir / "out.bmp"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return ReadPicture(dir / "out.bmp");
}

TEST(RirBurn, AWhiteMarkWhitensAsItsDrawPaintsWhite) {
  const Picture out = BurnOnRgb24({Mark(CRect(30, 10, 40, 20), kWhite)});
  EXPECT_EQ(out.Value(35, 15), kWhite);
  EXPECT_EQ(out.Value(39, 19), kWhite);
  EXPECT_EQ(out.Value(40, 15), 0u);
}

// On two levels a mark of any colour, black included, keeps the page's pixels and adds its
// outline and a dot on every fourth pixel of every fourth row, so the text under it stays.
TEST(RirBurn, AMarkOnATwoLevelPageIsItsOutlineAndADotGrid) {
  for (COLORREF colour : {kYellow, COLORREF{0}, kBlue}) {
    TempDir dir;
    WritePicture(MakeBandedPage(PageTypes()[0]), codecs::ImageFormat::kBmp, dir / "page.bmp");
    WriteAnnotationFile(dir / "in.rir", {Mark(CRect(9, 9, 31, 20), colour)});
    ASSERT_EQ(RunRir({"burn", dir / "in.rir", "--page", dir / "page.bmp", "-o", dir / "out.bmp"}).exitCode, 0);
    const Picture out = ReadPicture(dir / "out.bmp");
    for (int y = 8; y <= 20; ++y) {
      for (int x = 8; x <= 31; ++x) {
        const bool inside = x >= 9 && x < 31 && y >= 9 && y < 20;
        const bool outline = inside && (x == 9 || x == 30 || y == 9 || y == 19);
        const bool dot = inside && x % 4 == 2 && y % 4 == 2;
        EXPECT_EQ(out.Value(x, y), outline || dot ? 0u : 1u) << colour << " at " << x << ", " << y;
      }
    }
    // The black band under the mark stays black.
    EXPECT_EQ(out.Value(32, 12), 0u);
  }
}

TEST(RirBurn, ALinesArrowHeadIsBurnedWhole) {
  // The head at (50, 20) of width 1 (L = 4): the triangle (50, 20), (46, 16), (46, 24), which
  // reaches four rows above and below the line; its base lies in the black band.
  const Picture out = BurnOnRgb24({Line(CRect(10, 20, 50, 20), 1, kRed, 1)});
  for (POINT p : {POINT{46, 16}, POINT{46, 24}, POINT{47, 18}, POINT{47, 21}, POINT{49, 19}, POINT{50, 20}}) {
    EXPECT_EQ(out.Value(p.x, p.y), kRed) << p.x << ", " << p.y;
  }
  EXPECT_EQ(out.Value(46, 15), 0u);
  EXPECT_EQ(out.Value(46, 25), 0u);
  EXPECT_EQ(out.Value(51, 20), RGB(100, 100, 100));
}

TEST(RirBurn, TheNewestAnnotationEndsOnTop) {
  const Picture out = BurnOnRgb24({Stamp(CRect(0, 0, 10, 10), {{kRed}}), Stamp(CRect(5, 5, 15, 15), {{kGreen}})});
  EXPECT_EQ(out.Value(2, 2), kRed);
  EXPECT_EQ(out.Value(7, 7), kGreen);
  EXPECT_EQ(out.Value(12, 12), kGreen);
}

TEST(RirBurn, AnInvertedStampRectangleIsNormalised) {
  const Picture out = BurnOnRgb24({Stamp(CRect(8, 8, 4, 4), {{kRed, kGreen}, {kBlue, kWhite}})});
  EXPECT_EQ(out.Value(4, 4), kRed);
  EXPECT_EQ(out.Value(7, 7), kWhite);
}

TEST(RirBurn, AHugeStampIsSampledOnlyWhereItMeetsThePage) {
  // Two million pixels a side, centred on the page's corner: every page pixel samples the
  // picture's lower-right quarter, (2 (x + 10^6) + 1) * 2 / (4 * 10^6) = 1.
  const Picture out =
      BurnOnRgb24({Stamp(CRect(-1000000, -1000000, 1000000, 1000000), {{kRed, kGreen}, {kBlue, kYellow}})});
  EXPECT_EQ(out.Value(0, 0), kYellow);
  EXPECT_EQ(out.Value(kTypeWidth - 1, kTypeHeight - 1), kYellow);
}

TEST(RirBurn, MasksBeyondThePageEdgesAreClipped) {
  const Picture out = BurnOnRgb24({Mark(CRect(-20, -20, 5, 5), kYellow), Line(CRect(40, 45, 90, 45), 3, kBlue, 3)});
  EXPECT_EQ(out.Value(0, 0), kYellow);
  EXPECT_EQ(out.Value(6, 6), kWhite);
  EXPECT_EQ(out.Value(63, 45), kBlue);
}

TEST(RirBurn, ATwoLevelPageStaysOneBitAndTiffIsG4) {
  TempDir dir;
  WritePicture(MakeBandedPage(PageTypes()[0]), codecs::ImageFormat::kPng, dir / "page.png");
  WriteAnnotationFile(dir / "in.rir", {Line(CRect(5, 5, 30, 40), 3, kRed, 3)});
  ASSERT_EQ(RunRir({"burn", dir / "in.rir", "--page", dir / "page.png", "-o", dir / "out.tif"}).exitCode, 0);
  ASSERT_EQ(RunRir({"burn", dir / "in.rir", "--page", dir / "page.png", "-o", dir / "out.png"}).exitCode, 0);
  TIFF* tiff = TIFFOpen((dir / "out.tif").c_str(), "r");
  ASSERT_NE(tiff, nullptr);
  uint16_t compression = 0;
  uint16_t bits = 0;
  TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
  TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFClose(tiff);
  EXPECT_EQ(compression, COMPRESSION_CCITTFAX4);
  EXPECT_EQ(bits, 1);
  const Picture fromTiff = ReadPicture(dir / "out.tif");
  const Picture fromPng = ReadPicture(dir / "out.png");
  ASSERT_EQ(fromPng.BitCount(), 1);
  int ink = 0;
  for (int y = 0; y < kTypeHeight; ++y)
    for (int x = 0; x < kTypeWidth; ++x) {
      ASSERT_EQ(fromTiff.Colour(x, y), fromPng.Colour(x, y)) << x << ", " << y;
      if (x < kBlackBand && fromPng.Colour(x, y) == 0) ++ink;
    }
  EXPECT_GT(ink, 40) << "the line and its heads are burned";
}

}  // namespace
}  // namespace uao::rir::testing
