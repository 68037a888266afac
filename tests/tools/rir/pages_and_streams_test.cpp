// rir render and burn: the picture format by name or --format, "-" for the standard streams,
// the pages of multi-page TIFF files with their annotation files, and regions of a view.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/tools/rir/annotation_makers.h"
#include "tests/tools/rir/page_types.h"
#include "tests/tools/rir/picture_files.h"
#include "tests/tools/rir/rir_runner.h"

namespace uao::rir::testing {
namespace {

using codecs::ImageFormat;

// Runs rir on small banded pages with coloured squares, lines or marks and reads the resulting
// files back to check their format, size and pixels. Suites that share input use fixtures whose
// SetUp fills a temporary folder; their tests pass that folder to RunRir so that arguments can be
// bare file names. Stream tests first make reference files by name, then demand the same bytes
// through standard input and output. Page tests tell the two TIFF pages apart by one black pixel
// and their annotations by colour and place. Refusals are expected to give status 2 and an exact
// message.
constexpr COLORREF kRed = RGB(255, 0, 0);
// A COLORREF keeps red in its lowest byte, so this is 0x00FF0000 and kRed is 0x000000FF. Swapped
// channels would therefore show up as the other constant.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 2 x 2 stamp of one colour.
CUAOBmpStamp* Square(CRect rc, COLORREF colour) { return Stamp(rc, {{colour, colour}, {colour, colour}}); }

// Judges by the leading bytes and not by the name, so a PNG written into a file called .jpg is
// caught.
ImageFormat FormatOfFile(const std::string& path) {
  const Bytes bytes = ReadFile(path);
  return codecs::SniffFormat(bytes.data(), bytes.size());
}

// An empty error marks a case that must succeed, and then format is what the file must hold. With
// an error set, format is not looked at and the cases give kUnknown.
struct FormatCase {
  const char* name;
  std::string command;
  std::string output;
  std::vector<std::string> options;
  ImageFormat format;
  std::string error;  // stderr without "rir: " and the line end; $D is the test's folder
};

class RirPictureFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RirPictureFormats, FollowTheNameOrTheOptionAndRefuseAMismatch) {
  const FormatCase& c = GetParam();
  TempDir dir;
  // Entry 5 of the page types is the 24-bit page, whose pixel values are COLORREFs and need no
  // colour table.
  WritePicture(MakeBandedPage(PageTypes()[5]), ImageFormat::kBmp, dir / "page.bmp");
  // WriteAnnotationFile takes over the annotations it is given, so the tests create them in place
  // and never delete them.
  WriteAnnotationFile(dir / "in.rir", {Square(CRect(1, 1, 5, 5), kRed)});
  std::vector<std::string> args = {c.command, dir / "in.rir", "--page", dir / "page.bmp", "-o", dir / c.output};
  args.insert(args.end(), c.options.begin(), c.options.end());
  RunResult r = RunRir(args);
  if (c.error.empty()) {
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(FormatOfFile(dir / c.output), c.format);
    // Reading the picture back proves that it decodes. Pixels are not compared because JPEG, one
    // of the formats here, does not keep them exactly.
    const Picture out = ReadPicture(dir / c.output);
    EXPECT_EQ(out.Width(), kTypeWidth);
    EXPECT_EQ(out.Height(), kTypeHeight);
  } else {
    EXPECT_EQ(r.exitCode, 2);
    std::string error = c.error;
    // Messages without $D, such as the one about --quality, give npos and are compared as they
    // stand.
    if (size_t at = error.find("$D"); at != std::string::npos) error.replace(at, 2, dir.Path().string());
    EXPECT_EQ(r.err, "rir: " + error + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / c.output));
  }
}

// The names cover an upper-case extension (out.JPEG), one that says nothing (out.pic) with and
// without --format, and --format that agrees with or contradicts the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RirPictureFormats,
    ::testing::Values(
        FormatCase{"BurnJpeg", "burn", "out.jpg", {}, ImageFormat::kJpeg, ""},
        FormatCase{"RenderJpegLongName", "render", "out.JPEG", {"--quality", "80"}, ImageFormat::kJpeg, ""},
        FormatCase{"RenderTiff", "render", "r.tif", {}, ImageFormat::kTiff, ""},
        FormatCase{"RenderBmp", "render", "r.bmp", {}, ImageFormat::kBmp, ""},
        FormatCase{"FormatForANameWithout", "burn", "out.pic", {"--format", "jpeg"}, ImageFormat::kJpeg, ""},
        FormatCase{"FormatAgreeing", "render", "out.png", {"--format", "png"}, ImageFormat::kPng, ""},
        FormatCase{"Mismatch",
                   "render",
                   "x.jpg",
                   {"--format", "png"},
                   ImageFormat::kUnknown,
                   "$D/x.jpg: the name says JPEG but --format is png; make them agree"},
        FormatCase{"NameWithout",
                   "burn",
                   "out.pic",
                   {},
                   ImageFormat::kUnknown,
                   "$D/out.pic: cannot tell the picture format from the name; give --format png, jpeg, tiff or bmp"},
        FormatCase{"QualityForPng",
                   "burn",
                   "out.png",
                   {"--quality", "50"},
                   ImageFormat::kUnknown,
                   "--quality: is for JPEG pictures; this one is PNG"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RirPictureFormats, JpegQualityGoesToTheEncoder) {
  TempDir dir;
  WritePicture(MakeBandedPage(PageTypes()[5]), ImageFormat::kBmp, dir / "page.bmp");
  // The slanted red line adds edges for the encoder to spend bytes on. Page and annotations are
  // the same for both runs, so a difference in file size can come from --quality alone.
  WriteAnnotationFile(dir / "in.rir", {Line(CRect(2, 40, 60, 3), 3, kRed, 0)});
  for (const char* quality : {"5", "95"}) {
    ASSERT_EQ(RunRir({"render", dir / "in.rir", "--page", dir / "page.bmp", "-o",
                      dir / ("q" + std::string(quality) + ".jpg"), "--quality", quality})
                  .exitCode,
              0);
  }
  EXPECT_LT(std::filesystem::file_size(dir / "q5.jpg"), std::filesystem::file_size(dir / "q95.jpg"));
}

// GoogleTest builds a new fixture for each test, so files one test writes are never seen by the
// next.
class RirStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePicture(MakeBandedPage(PageTypes()[5]), ImageFormat::kBmp, dir / "page.bmp");
    WriteAnnotationFile(dir / "in.rir", {Square(CRect(1, 1, 5, 5), kRed)});
  }
  TempDir dir;
};

TEST_F(RirStreams, DashReadsStandardInputAndWritesStandardOutput) {
  // These three runs make the references and must come before the loop. The dump has no -o: its
  // standard output is redirected into dump.json, which later also serves as the input of build.
  ASSERT_EQ(RunRir({"render", "in.rir", "--page", "page.bmp", "-o", "file.png"}, dir.Path()).exitCode, 0);
  ASSERT_EQ(RunRir({"burn", "in.rir", "--page", "page.bmp", "-o", "file.bmp"}, dir.Path()).exitCode, 0);
  ASSERT_EQ(RunRir({"dump", "--json", "in.rir"}, dir.Path(), {}, dir / "dump.json").exitCode, 0);
  struct Case {
    std::vector<std::string> args;
    std::string in;
    std::string same;  // the file the output must equal
  };
  // Burning to "-" needs --format bmp to match file.bmp, since "-" has no extension, while render
  // to "-" gives PNG unasked. The build and convert cases must reproduce in.rir byte for byte, so
  // a dump followed by a build loses nothing of this file.
  const std::vector<Case> cases = {
      {{"render", "-", "--page", "page.bmp", "-o", "-"}, "in.rir", "file.png"},
      {{"burn", "in.rir", "--page", "-", "-o", "-", "--format", "bmp"}, "page.bmp", "file.bmp"},
      {{"build", "-", "-o", "-"}, "dump.json", "in.rir"},
      {{"convert", "-", "-o", "-"}, "in.rir", "in.rir"},
      {{"dump", "--json", "-"}, "in.rir", "dump.json"},
  };
  for (const Case& c : cases) {
    // All cases share the file "out", so each run has to replace what the run before left there.
    RunResult r = RunRir(c.args, dir.Path(), {}, dir / "out", dir / c.in);
    EXPECT_EQ(r.exitCode, 0) << c.args[0] << ": " << r.err;
    EXPECT_EQ(ReadFile(dir / "out"), ReadFile(dir / c.same)) << c.args[0];
  }
  // Standard input can be consumed once, so a second "-" among the inputs is refused instead of
  // reading an empty stream.
  RunResult twice = RunRir({"render", "-", "--page", "-", "-o", "out.png"}, dir.Path(), {}, {}, dir / "in.rir");
  EXPECT_EQ(twice.exitCode, 2);
  EXPECT_EQ(twice.err, "rir: -: standard input is read for another input already; name a file instead\n");
  // The annotation file beside a page is found from the page's name. A page from standard input
  // has none, so FILE must be given.
  RunResult noSidecar = RunRir({"render", "--page", "-", "-o", "out.png"}, dir.Path(), {}, {}, dir / "page.bmp");
  EXPECT_EQ(noSidecar.exitCode, 2);
  EXPECT_EQ(noSidecar.err,
            "rir: FILE: is needed for a page read from standard input, which has no annotation file beside it\n");
}

TEST_F(RirStreams, BinaryOutputIsNeverWrittenToATerminal) {
  // A pseudo-terminal stands in for a user's terminal. O_NOCTTY keeps it from becoming the
  // controlling terminal of the test process.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  // The other side of the pair can be opened only after grantpt and unlockpt, so both come before
  // its name is handed to RunRir.
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  // ptsname returns a static buffer that a later call may overwrite; the string keeps a copy.
  const std::string terminal = ptsname(master);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"render", "in.rir", "--page", "page.bmp", "-o", "-"},
        std::vector<std::string>{"convert", "in.rir", "-o", "-"}}) {
    RunResult r = RunRir(args, dir.Path(), {}, terminal);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_EQ(r.err, "rir: standard output: is a terminal; redirect it to a file or a pipe for binary output\n");
  }
  // The master side stays open until both runs are over, since closing it hangs up the terminal
  // they write to.
  close(master);
}

// scan.tif: two 24-bit pages, page 1 with its sidecar scan.rir (a red square at 1..5), page 2
// with scan.p2.rir (a blue square at 10..14).
class RirPages : public ::testing::Test {
 protected:
  void SetUp() override {
    Picture first = MakeBandedPage(PageTypes()[5]);
    Picture second = MakeBandedPage(PageTypes()[5]);
    // The top left pixel lies in the white band, so making it black marks this page. The tests
    // read (0, 0) to prove which page they got.
    second.SetValue(0, 0, 0);
    const HGLOBAL pages[] = {first.Handle(), second.Handle()};
    std::vector<uint8_t> tiff;
    ASSERT_TRUE(codecs::WriteTiffPages(pages, &tiff));
    WriteFile(dir / "scan.tif", Bytes(tiff.begin(), tiff.end()));
    WriteAnnotationFile(dir / "scan.rir", {Square(CRect(1, 1, 5, 5), kRed)});
    WriteAnnotationFile(dir / "scan.p2.rir", {Square(CRect(10, 10, 14, 14), kBlue)});
  }

  // The pages of a TIFF file rir wrote.
  std::vector<Picture> Pages(const std::string& name) const {
    const Bytes bytes = ReadFile(dir / name);
    std::vector<Picture> pages;
    const size_t count = codecs::CountImagePages(bytes.data(), bytes.size());
    // Pages count from 0 here but from 1 in --page-index and in the name scan.p2.rir. The new
    // Picture owns the block it is built from.
    for (size_t i = 0; i < count; ++i) pages.emplace_back(codecs::ReadImagePage(bytes.data(), bytes.size(), i));
    return pages;
  }

  TempDir dir;
};

TEST_F(RirPages, BurnKeepsEveryPageEachWithItsOwnAnnotations) {
  RunResult r = RunRir({"burn", "--page", "scan.tif", "-o", "out.tif"}, dir.Path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<Picture> pages = Pages("out.tif");
  ASSERT_EQ(pages.size(), 2u);
  // (2, 2) lies inside the red square and (11, 11) inside the blue one, both in the white band.
  // Checking both points on both pages shows that each has its own square and not the other's.
  EXPECT_EQ(pages[0].Colour(2, 2), kRed);
  EXPECT_EQ(pages[0].Colour(11, 11), kWhite);
  EXPECT_EQ(pages[1].Colour(2, 2), kWhite);
  EXPECT_EQ(pages[1].Colour(11, 11), kBlue);
  // The second page's own pixel shows it is the second page.
  EXPECT_EQ(pages[1].Colour(0, 0), 0u);

  // Given files go to the pages in order: here the other way round.
  ASSERT_EQ(RunRir({"burn", "scan.p2.rir", "--annotations", "scan.rir", "--page", "scan.tif", "-o", "swapped.tif"},
                   dir.Path())
                .exitCode,
            0);
  pages = Pages("swapped.tif");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].Colour(11, 11), kBlue);
  EXPECT_EQ(pages[1].Colour(2, 2), kRed);
}

TEST_F(RirPages, APageWithoutItsAnnotationFileIsKeptWithANote) {
  // Page 1 keeps its sidecar, so the burn goes on with a note. With no sidecar for any page it is
  // refused, as the page.tif case in WhatCannotBeDoneIsRefused shows.
  std::filesystem::remove(dir / "scan.p2.rir");
  RunResult r = RunRir({"burn", "--page", "scan.tif", "-o", "out.tif"}, dir.Path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "rir: note: scan.p2.rir does not exist; page 2 is kept as it is\n");
  std::vector<Picture> pages = Pages("out.tif");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].Colour(2, 2), kRed);
  EXPECT_EQ(pages[1].Colour(11, 11), kWhite);
}

TEST_F(RirPages, PageIndexChoosesOnePage) {
  // The number picks the page image and its sidecar together, scan.p2.rir for page 2. With one
  // page left, PNG will do as output.
  RunResult burn = RunRir({"burn", "--page", "scan.tif", "--page-index", "2", "-o", "two.png"}, dir.Path());
  ASSERT_EQ(burn.exitCode, 0) << burn.err;
  const Picture burned = ReadPicture(dir / "two.png");
  EXPECT_EQ(burned.Colour(0, 0), 0u);
  EXPECT_EQ(burned.Colour(11, 11), kBlue);
  // Without --zoom or --dpi the test reads the rendered picture at the same coordinates as the
  // burned one.
  RunResult render = RunRir({"render", "--page", "scan.tif", "--page-index", "2", "-o", "r.png"}, dir.Path());
  ASSERT_EQ(render.exitCode, 0) << render.err;
  const Picture rendered = ReadPicture(dir / "r.png");
  EXPECT_EQ(rendered.Colour(0, 0), 0u);
  EXPECT_EQ(rendered.Colour(11, 11), kBlue);
  EXPECT_EQ(rendered.Colour(2, 2), kWhite);
}

TEST_F(RirPages, WhatCannotBeDoneIsRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // One file given for two pages is refused, although a missing sidecar merely earns a note: files
  // that are given must match the pages in number.
  const std::vector<Case> cases = {
      {{"burn", "scan.rir", "--page", "scan.tif", "-o", "out.tif"},
       "rir: scan.tif: 2 pages are burned but 1 annotation file is given; give one per page (FILE or "
       "--annotations, repeated), or choose a page with --page-index\n"},
      {{"burn", "--page", "scan.tif", "-o", "out.png"},
       "rir: out.png: PNG holds one page but there are 2; write TIFF, or choose a page with --page-index\n"},
      {{"render", "--page", "scan.tif", "--page-index", "3", "-o", "out.png"},
       "rir: scan.tif: has 2 pages; there is no page 3\n"},
      {{"burn", "--page", "page.tif", "-o", "out.png"},
       "rir: page.tif: no annotation file is given and there is none beside the page (page.rir)\n"},
  };
  // The copy has a name with no page.rir or page.p2.rir beside it, which the last case needs.
  std::filesystem::copy_file(dir / "scan.tif", dir / "page.tif");
  for (const Case& c : cases) {
    RunResult r = RunRir(c.args, dir.Path());
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    EXPECT_EQ(r.err, c.err);
    // The output name must stay the last argument of each case for this check to look at the right
    // file.
    EXPECT_FALSE(std::filesystem::exists(dir / c.args.back()));
  }
}

TEST(RirRegion, IsThatPartOfTheWholeView) {
  TempDir dir;
  WritePicture(MakeBandedPage(PageTypes()[5]), ImageFormat::kBmp, dir / "page.bmp");
  // The mark runs across the region from side to side but leaves plain page above and below. At
  // two view pixels per page pixel its rows 10 to 20 fall at 10 to 30 of the part, and the black
  // band starts at column 24, so a shifted region cannot match by chance.
  WriteAnnotationFile(dir / "in.rir", {Mark(CRect(10, 10, 60, 20), RGB(255, 255, 0))});
  ASSERT_EQ(RunRir({"render", "in.rir", "--page", "page.bmp", "--zoom", "200", "-o", "whole.png"}, dir.Path()).exitCode,
            0);
  RunResult r =
      RunRir({"render", "in.rir", "--page", "page.bmp", "--zoom", "200", "--region", "20,5,40,25", "-o", "part.png"},
             dir.Path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Picture whole = ReadPicture(dir / "whole.png");
  const Picture part = ReadPicture(dir / "part.png");
  // Page pixels 20 to 39 and 5 to 24 are view pixels 40 to 79 and 10 to 49.
  ASSERT_EQ(part.Width(), 40);
  // The size is asserted first so that the loop below stays inside the picture. R and B are
  // exclusive: (40 - 20) x 2 and (25 - 5) x 2 both give 40.
  ASSERT_EQ(part.Height(), 40);
  for (int y = 0; y < 40; ++y) {
    // ASSERT stops at the first differing pixel; EXPECT could report up to 1600.
    for (int x = 0; x < 40; ++x) ASSERT_EQ(part.Colour(x, y), whole.Colour(40 + x, 10 + y)) << x << ", " << y;
  }
}

TEST(RirRegion, LetsAZoomBeyondTheLargestViewDrawAPart) {
  TempDir dir;
  WritePicture(MakeBandedPage(PageTypes()[5]), ImageFormat::kBmp, dir / "page.bmp");
  // An annotation file with an empty list is still needed, as render refuses a page that has none
  // given or beside it.
  WriteAnnotationFile(dir / "in.rir", {});
  // 6400 % at 9600 dpi of a 300 dpi page: 2048 view pixels per page pixel, a view of
  // 131072 x 98304. One page pixel of the black band is a 2048 x 2048 picture.
  RunResult r = RunRir({"render", "in.rir", "--page", "page.bmp", "--zoom", "6400%", "--dpi", "9600", "--region",
                        "32,0,33,1", "-o", "part.png"},
                       dir.Path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Picture part = ReadPicture(dir / "part.png");
  ASSERT_EQ(part.Width(), 2048);
  ASSERT_EQ(part.Height(), 2048);
  // Opposite corners are both black, so the single page pixel fills the picture with no white from
  // column 31 showing at the left edge.
  EXPECT_EQ(part.Colour(0, 0), 0u);
  EXPECT_EQ(part.Colour(2047, 2047), 0u);
  // 65 is one more than the page is wide; R may equal the width, 64, because it is exclusive.
  RunResult outside =
      RunRir({"render", "in.rir", "--page", "page.bmp", "--region", "0,0,65,10", "-o", "x.png"}, dir.Path());
  EXPECT_EQ(outside.exitCode, 2);
  EXPECT_EQ(outside.err,
            "rir: --region: must be L,T,R,B with 0 <= L < R <= 64 and 0 <= T < B <= 48 (the page's pixels)\n");
}

}  // namespace
}  // namespace uao::rir::testing
