// rir render through its binary, and whole scenes rendered and burned against golden pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>

#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "tests/tools/rir/annotation_makers.h"
#include "tests/tools/rir/golden_picture.h"
#include "tests/tools/rir/page_types.h"
#include "tests/tools/rir/picture_files.h"
#include "tests/tools/rir/rir_runner.h"
#include "tests/tools/rir/scene.h"

namespace uao::rir::testing {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The name serves twice: as the gtest parameter name and as the name of the golden picture. It
// must therefore be unique in the suite and hold only letters, digits and underscores.
struct SceneCase {
  std::string name;
  std::vector<std::string> command;  // before the file, the page and the output
  int pageBits;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of SceneCase.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const SceneCase& c, std::ostream* out) { *out << c.name; }

class RirScenes : public ::testing::TestWithParam<SceneCase> {};

// The page and the scene are built afresh in a temporary directory, rir runs once on them, and the
// picture it wrote is compared with the golden one of the case's name.
TEST_P(RirScenes, MatchTheGoldenPicture) {
  const SceneCase& c = GetParam();
  TempDir dir;
  WritePicture(MakeScenePage(c.pageBits), codecs::ImageFormat::kPng, dir / "page.png");
  WriteSceneFile(dir / "scene.rir");
  std::vector<std::string> args = c.command;
  // Inserted right after the subcommand, so {"render", "--zoom", "200"} becomes render scene.rir
  // --page page.png -o out.png --zoom 200. The command must hold at least the subcommand, or
  // begin() + 1 would lie past the end.
  args.insert(args.begin() + 1, {dir / "scene.rir", "--page", dir / "page.png", "-o", dir / "out.png"});
  RunResult r = RunRir(args);
  // An assertion and not an expectation: after a failed run there may be no output to compare, and
  // rir's own message says more than a missing picture.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(MatchesGoldenPicture(dir / "out.png", c.name));
}

INSTANTIATE_TEST_SUITE_P(Golden, RirScenes,
                         ::testing::Values(SceneCase{"render_24", {"render"}, 24},
                                           SceneCase{"render_24_zoom200", {"render", "--zoom", "200"}, 24},
                                           SceneCase{"render_1_zoom50", {"render", "--zoom", "50"}, 1},
                                           SceneCase{"burn_1", {"burn"}, 1}, SceneCase{"burn_8", {"burn"}, 8},
                                           SceneCase{"burn_24", {"burn"}, 24}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

// Sets the rectangle alone; the colour is the default of a new mark, which the tests using it
// expect to be RGB(255, 255, 0). The tests pass the object on to WriteAnnotationFile and do not
// delete it themselves.
CUAOMark* YellowMark(CRect rc) {
  auto* mark = new CUAOMark;
  mark->rcPos = rc;
  return mark;
}

TEST(RirRender, AMarkFiltersThePageThroughItsColourAtEveryZoom) {
  TempDir dir;
  // The expected colours below need entry 5 of PageTypes() to keep white, black and grey 100
  // exactly, so reordering that list would change what this test checks.
  WritePicture(MakeBandedPage(PageTypes()[5]), codecs::ImageFormat::kBmp, dir / "page.bmp");
  WriteAnnotationFile(dir / "in.rir", {YellowMark(CRect(10, 10, 60, 20))});
  ASSERT_EQ(RunRir({"render", dir / "in.rir", "--page", dir / "page.bmp", "-o", dir / "z100.png"}).exitCode, 0);
  ASSERT_EQ(
      RunRir({"render", dir / "in.rir", "--page", dir / "page.bmp", "-o", dir / "z200.png", "--zoom", "200"}).exitCode,
      0);
  // PATAND: white becomes yellow, grey 100 becomes (100, 100, 0), black stays.
  const Picture z100 = ReadPicture(dir / "z100.png");
  ASSERT_EQ(z100.Width(), kTypeWidth);
  // Right and bottom are exclusive: the mark covers columns 10 to 59 and rows 10 to 19. The probes
  // take its first pixel, a black one on its last row, its last pixel, then one just right of it
  // and one just below it.
  EXPECT_EQ(z100.Colour(10, 10), RGB(255, 255, 0));
  EXPECT_EQ(z100.Colour(40, 19), 0u);
  EXPECT_EQ(z100.Colour(59, 19), RGB(100, 100, 0));
  EXPECT_EQ(z100.Colour(60, 15), RGB(100, 100, 100));
  EXPECT_EQ(z100.Colour(20, 20), kWhite);
  // Twice the size: the mark covers device pixels 20 to 119, rows 20 to 39.
  const Picture z200 = ReadPicture(dir / "z200.png");
  ASSERT_EQ(z200.Width(), 2 * kTypeWidth);
  ASSERT_EQ(z200.Height(), 2 * kTypeHeight);
  EXPECT_EQ(z200.Colour(20, 20), RGB(255, 255, 0));
  // Halving a device coordinate gives the page pixel: 19 falls on column 9, 120 on column 60 and
  // row 40 on row 20. Each of the probes outside is thus one device pixel beyond an edge, where a
  // rounding error in the scaling would show.
  EXPECT_EQ(z200.Colour(19, 20), kWhite);
  EXPECT_EQ(z200.Colour(119, 39), RGB(100, 100, 0));
  EXPECT_EQ(z200.Colour(120, 39), RGB(100, 100, 100));
  EXPECT_EQ(z200.Colour(119, 40), RGB(100, 100, 100));
}

// Below 100 % the page is averaged block by block: a one-pixel rule at 25 % is one black pixel
// of each four, a block of 4 x 4 along it holds 4 black of 16, (12 * 255 + 8) / 16 = 191.
TEST(RirRender, AOnePixelRuleStaysVisibleAtAQuarter) {
  TempDir dir;
  // With a palette the callback returns an index, here 0 for black and 1 for white; in the 24-bit
  // page further down it returns the colour itself.
  const Picture page = MakePage(400, 100, 1, {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}},
                                [](int x, int y) { return x == 201 || y == 50 ? 0u : 1u; });
  WritePicture(page, codecs::ImageFormat::kPng, dir / "page.png");
  WriteAnnotationFile(dir / "in.rir", {});
  // The first pass uses the 1-bit page written above. The second overwrites the same file before
  // it runs rir, so both depths go through the same command and must give the same greys.
  for (const std::string& bits : {std::string("1"), std::string("24")}) {
    SCOPED_TRACE(bits);
    if (bits == "24") {
      const Picture colour = MakePage(400, 100, 24, {}, [](int x, int y) { return x == 201 || y == 50 ? 0u : kWhite; });
      WritePicture(colour, codecs::ImageFormat::kPng, dir / "page.png");
    }
    RunResult r = RunRir({"render", dir / "in.rir", "--page", dir / "page.png", "--zoom", "25", "-o", dir / "q.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture out = ReadPicture(dir / "q.png");
    ASSERT_EQ(out.Width(), 100);
    // Output pixel (50, 5) averages page columns 200 to 203, which hold the rule at 201, and (10,
    // 12) averages rows 48 to 51, which hold the rule at 50. Pixel (10, 5) covers columns 40 to 43
    // and rows 20 to 23, where neither rule runs. The mean 3068 / 16 = 191.75 is cut to 191, not
    // rounded up.
    EXPECT_EQ(out.Colour(50, 5), RGB(191, 191, 191));
    EXPECT_EQ(out.Colour(10, 12), RGB(191, 191, 191));
    EXPECT_EQ(out.Colour(10, 5), kWhite);
  }
}

class RirRenderPageTypes : public ::testing::TestWithParam<size_t> {};

// The annotation list is empty, so whatever differs from the page comes from reading, converting
// or writing it. Expected colours are taken from the picture in memory and not from constants,
// because each page type may store the bands in its own way.
TEST_P(RirRenderPageTypes, ShowThePagePixelForPixelAtZoom100) {
  const PageType& type = PageTypes()[GetParam()];
  TempDir dir;
  const Picture page = MakeBandedPage(type);
  WritePicture(page, codecs::ImageFormat::kBmp, dir / "page.bmp");
  WriteAnnotationFile(dir / "in.rir", {});
  RunResult r = RunRir({"render", dir / "in.rir", "--page", dir / "page.bmp", "-o", dir / "out.png"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Picture out = ReadPicture(dir / "out.png");
  // The first and last column of each of the three bands: a picture shifted by one column would
  // differ at a band's edge even though the middle of the band still matched.
  for (int x : {0, kBlackBand - 1, kBlackBand, kGreyBand - 1, kGreyBand, kTypeWidth - 1}) {
    EXPECT_EQ(out.Colour(x, 7), page.Colour(x, 7)) << x;
  }
}

// The parameter is an index, so a type added to PageTypes() is tested without a change here. Its
// name becomes part of the test name and must be unique and valid for gtest.
INSTANTIATE_TEST_SUITE_P(Types, RirRenderPageTypes, ::testing::Range(size_t{0}, PageTypes().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return PageTypes()[info.param].name; });

// Options added to a plain render command, with the size in pixels and the horizontal resolution
// in pixels per metre that the output must have.
struct ViewCase {
  std::vector<std::string> options;
  int width;
  int height;
  DWORD dpm;
};

// The suite has no name generator, so its tests are merely numbered; this text is what tells a
// reader which options failed.
void PrintTo(const ViewCase& c, std::ostream* out) {
  for (const std::string& option : c.options) *out << option << ' ';
  *out << "-> " << c.width << " x " << c.height;
}

class RirViewSizes : public ::testing::TestWithParam<ViewCase> {};

TEST_P(RirViewSizes, FollowZoomAndScreenResolution) {
  TempDir dir;
  WritePicture(MakeBandedPage(PageTypes()[3]), codecs::ImageFormat::kPng, dir / "page.png");
  WriteAnnotationFile(dir / "in.rir", {});
  std::vector<std::string> args = {"render", dir / "in.rir", "--page", dir / "page.png", "-o", dir / "out.png"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  RunResult r = RunRir(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Picture out = ReadPicture(dir / "out.png");
  // Sizes are rounded to the nearest pixel. At zoom 125 and 96 dpi the width is 64 * 1.25 * 96 /
  // 300 = 25.6, so 26, and the height is 48 * 1.25 * 96 / 300 = 19.2, so 19.
  EXPECT_EQ(out.Width(), GetParam().width);
  EXPECT_EQ(out.Height(), GetParam().height);
  EXPECT_EQ(out.BitCount(), 24);
  // The resolution follows --dpi and not the zoom: 150 dpi is 150 / 0.0254 = 5905.5, stored as
  // 5906, while zoom 50 alone keeps the page's own value.
  EXPECT_EQ(out.DpmX(), GetParam().dpm);
}

// The page is 64 x 48 at 300 dpi: each side times zoom / 100 times dpi / 300.
INSTANTIATE_TEST_SUITE_P(Cases, RirViewSizes,
                         ::testing::Values(ViewCase{{}, 64, 48, kPageDpm}, ViewCase{{"--zoom", "50"}, 32, 24, kPageDpm},
                                           ViewCase{{"--zoom", "50%"}, 32, 24, kPageDpm},
                                           ViewCase{{"--dpi", "150"}, 32, 24, 5906},
                                           ViewCase{{"--zoom", "150", "--dpi", "100"}, 32, 24, 3937},
                                           ViewCase{{"--zoom", "125", "--dpi", "96"}, 26, 19, 3780}));

TEST(RirRender, ReadsPagesInEveryFormat) {
  TempDir dir;
  WriteAnnotationFile(dir / "in.rir", {YellowMark(CRect(2, 2, 8, 8))});
  const Picture page = MakeBandedPage(PageTypes()[5]);
  for (auto [format, name] :
       {std::pair{codecs::ImageFormat::kPng, "page.png"}, std::pair{codecs::ImageFormat::kJpeg, "page.jpg"},
        std::pair{codecs::ImageFormat::kTiff, "page.tif"}, std::pair{codecs::ImageFormat::kBmp, "page.bmp"}}) {
    WritePicture(page, format, dir / name);
    RunResult r = RunRir({"render", dir / "in.rir", "--page", dir / name, "-o", dir / "out.png"});
    ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err;
    const Picture out = ReadPicture(dir / "out.png");
    // Sizes are compared and colours are not, because JPEG is lossy and its pixels need not come
    // back exactly.
    EXPECT_EQ(out.Width(), kTypeWidth) << name;
    EXPECT_EQ(out.Height(), kTypeHeight) << name;
  }
}

// The pixels that differ between two pictures of the same size, as a bounding box, and the
// colours they take.
struct Changes {
  // Starts inside out, so the first changed pixel sets all four sides through min and max. With no
  // change at all it stays that way, so count has to be looked at before the box means anything.
  CRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  std::set<COLORREF> colours;
  int count = 0;
};

// Walks the size of the first picture, so the second must be at least as large. The colours
// collected are those of the second picture, which is what was drawn and not what it covered.
Changes ChangesBetween(const Picture& before, const Picture& after) {
  Changes c;
  for (int y = 0; y < before.Height(); ++y)
    for (int x = 0; x < before.Width(); ++x) {
      if (before.Colour(x, y) == after.Colour(x, y)) continue;
      ++c.count;
      c.colours.insert(after.Colour(x, y));
      // Right and bottom are kept exclusive as in any CRect: a single change at (5, 7) gives (5,
      // 7, 6, 8). The type is spelled out because std::min and std::max need both arguments to
      // have one type, and the members of CRect are LONG.
      c.box = CRect(std::min<int>(c.box.left, x), std::min<int>(c.box.top, y), std::max<int>(c.box.right, x + 1),
                    std::max<int>(c.box.bottom, y + 1));
    }
  return c;
}

// As in Win32, a negative height asks for the character height and a positive one for the cell
// height with its internal leading. The callers here pass negative values.
LOGFONTA Arial(int height) {
  LOGFONTA font{};
  font.lfHeight = height;
  std::strcpy(font.lfFaceName, "Arial");
  return font;
}

// Whatever the font, text is inked in its colour right of and below its rectangle's corner
// and near it, in render and burn alike.
TEST(RirTextKinds, InkStaysAtTheirPlaceInTheirColour) {
  TempDir dir;
  const Picture page = MakePage(300, 120, 24, {}, [](int, int) { return kWhite; });
  WritePicture(page, codecs::ImageFormat::kPng, dir / "page.png");
  LOGFONTA font = Arial(-20);
  auto* text = new CUAOText(&font, RGB(0, 0, 200));
  CString words = "Ab\r\ncd";
  text->SetText(words);
  // An empty rectangle: it gives the text a corner but no size, so the extent of the ink has to
  // come from the words and the font.
  text->rcPos = CRect(20, 10, 20, 10);
  CString stampText = "OK";
  auto* stamp = new CUAOTextStamp(&font, &stampText, RGB(200, 0, 0), 0x00008080);
  stamp->FormatText(0);
  stamp->rcPos = CRect(150, 60, 250, 100);
  WriteAnnotationFile(dir / "text.rir", {text});
  WriteAnnotationFile(dir / "stamp.rir", {stamp});
  struct Case {
    std::string file;
    // Where ink may fall. The stamp is held to its own rectangle; the text, whose rectangle is
    // empty, gets 100 x 60 pixels from its corner, which leaves room for two lines in whatever
    // font is found.
    CRect near;
    COLORREF ink;
  };
  for (const Case& c : {Case{"text.rir", CRect(20, 10, 120, 70), RGB(0, 0, 200)},
                        Case{"stamp.rir", CRect(150, 60, 250, 100), RGB(200, 0, 0)}}) {
    for (const std::string command : {"render", "burn"}) {
      SCOPED_TRACE(c.file + " " + command);
      RunResult r = RunRir({command, dir / c.file, "--page", dir / "page.png", "-o", dir / "out.png"});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      const Changes changes = ChangesBetween(page, ReadPicture(dir / "out.png"));
      // Needed for the four checks after it: if nothing was drawn, the box would still be inside
      // out and would pass them all.
      EXPECT_GT(changes.count, 20);
      EXPECT_GE(changes.box.left, c.near.left);
      EXPECT_GE(changes.box.top, c.near.top);
      EXPECT_LE(changes.box.right, c.near.right);
      EXPECT_LE(changes.box.bottom, c.near.bottom);
      // Glyph edges blend with the page; their cores are the ink itself.
      EXPECT_EQ(changes.colours.count(c.ink), 1u);
    }
  }
}

// Highlights and bookmarks draw nothing themselves; rir shows them as tints of their colours,
// at every zoom, in render and burn alike.
TEST(RirRenderAndBurn, ShowHighlightsAndBookmarksAsTints) {
  TempDir dir;
  WritePicture(MakePage(80, 40, 24, {}, [](int, int) { return kWhite; }), codecs::ImageFormat::kPng, dir / "page.png");
  auto* highlight = new CUAOTextHighlight;
  highlight->rcPos = CRect(10, 10, 30, 20);
  // The highlight gets a colour of its own while the bookmark below keeps its default, so the test
  // covers a set colour and a default one. On a white page each tint shows as exactly the
  // annotation's colour.
  highlight->crColor = RGB(150, 255, 150);
  auto* bookmark = new CUAOBookMark;
  bookmark->rcPos = CRect(50, 10, 60, 30);
  WriteAnnotationFile(dir / "in.rir", {highlight, bookmark});
  for (const std::vector<std::string>& args : {std::vector<std::string>{"render"}, std::vector<std::string>{"burn"},
                                               std::vector<std::string>{"render", "--zoom", "200"}}) {
    std::vector<std::string> command = args;
    // Here the options come before the file, as in render --zoom 200 in.rir, whereas the golden
    // scenes put them last; rir has to accept both orders.
    command.insert(command.end(), {dir / "in.rir", "--page", dir / "page.png", "-o", dir / "out.png"});
    ASSERT_EQ(RunRir(command).exitCode, 0) << args.size();
    const Picture out = ReadPicture(dir / "out.png");
    // Three words mean the zoomed command, where probe points double: (15, 15) becomes (30, 30),
    // still inside the highlight, which then spans columns 20 to 59 and rows 20 to 39. The probe
    // at 35 lies in the gap between the two annotations.
    const int k = args.size() == 3 ? 2 : 1;
    EXPECT_EQ(out.Colour(15 * k, 15 * k), RGB(150, 255, 150));
    EXPECT_EQ(out.Colour(55 * k, 25 * k), RGB(255, 255, 0));
    EXPECT_EQ(out.Colour(35 * k, 15 * k), kWhite);
  }
}

// Every kind, one at a time, burned and rendered on the same 24-bit page at zoom 100: the two
// pictures hold the same pixels, in each annotation's box and everywhere else. Notes and texts
// are fitted to their text in both.
TEST(RirRenderAndBurn, AgreeInsideEveryAnnotation) {
  TempDir dir;
  const Picture page =
      MakePage(320, 200, 24, {}, [](int x, int y) { return y % 10 == 0 || x % 37 == 0 ? RGB(60, 60, 60) : kWhite; });
  WritePicture(page, codecs::ImageFormat::kPng, dir / "page.png");
  LOGFONTA font = Arial(-14);
  struct Kind {
    std::string name;
    CUAO* annotation;
  };
  auto* mark = new CUAOMark;
  mark->rcPos = CRect(10, 10, 60, 30);
  mark->crColor = RGB(120, 200, 255);
  auto* black = new CUAOMark;
  black->rcPos = CRect(70, 10, 90, 30);
  // Black is the extreme of the mark's filter: ANDed with 0, each page pixel under it turns black,
  // rules and paper alike.
  black->crColor = 0;
  auto* highlight = new CUAOTextHighlight;
  highlight->rcPos = CRect(100, 10, 140, 30);
  auto* bookmark = new CUAOBookMark;
  bookmark->rcPos = CRect(150, 10, 170, 30);
  CString noteText = "Fit me\r\nto my text";
  auto* note = new CUAOSticker(noteText, font);
  note->bAutoAdjust = 1;
  note->crColor = RGB(255, 240, 120);
  note->rcPos = CRect(180, 10, 300, 120);
  auto* text = new CUAOText(&font, RGB(0, 0, 200));
  CString words = "Free\r\ntext";
  text->SetText(words);
  text->rcPos = CRect(10, 50, 10, 50);
  CString stampText = "PAID";
  auto* stamp = new CUAOTextStamp(&font, &stampText, RGB(200, 0, 0), 0x00008080);
  stamp->FormatText(0);
  stamp->rcPos = CRect(80, 50, 160, 80);
  auto* line = Line(CRect(10, 130, 120, 150), 3, RGB(0, 120, 0), 1);
  auto* stroke = new CUAOStroke;
  stroke->rcPos = CRect(130, 130, 220, 160);
  stroke->iPenWidth = 2;
  stroke->crColor = RGB(20, 40, 140);
  for (CPoint p : {CPoint(2, 2), CPoint(20, 17), CPoint(40, 2), CPoint(60, 17)}) stroke->arrPoint.Add(p);
  auto* picture = Stamp(CRect(230, 130, 270, 160), {{RGB(220, 30, 30), RGB(30, 160, 60)}, {RGB(40, 60, 220), kWhite}});
  auto* masked = new CUAOBmpStampWithMask;
  // The picture is a single blue, so the pattern seen in the output comes from the mask alone: 2 x
  // 2 values of 0 and 255 set crosswise, spread over a box of 20 x 20 pixels.
  masked->hImage = MakeStampPicture({{RGB(0, 0, 255), RGB(0, 0, 255)}, {RGB(0, 0, 255), RGB(0, 0, 255)}});
  masked->hMask = MakeStampMask({{0, 255}, {255, 0}});
  masked->rcPos = CRect(280, 130, 300, 150);
  const std::vector<Kind> kinds = {{"mark", mark},         {"black mark", black},   {"highlight", highlight},
                                   {"bookmark", bookmark}, {"note", note},          {"text", text},
                                   {"text stamp", stamp},  {"line", line},          {"stroke", stroke},
                                   {"stamp", picture},     {"masked stamp", masked}};
  // Each annotation gets a file to itself, so a difference can be laid to one kind, named by the
  // trace, and not to a neighbour painting over it. The files of the round before are overwritten.
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string file = dir / "one.rir";
    WriteAnnotationFile(file, {kind.annotation});
    RunResult rendered = RunRir({"render", file, "--page", dir / "page.png", "-o", dir / "render.png"});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    RunResult burned = RunRir({"burn", file, "--page", dir / "page.png", "-o", dir / "burn.png"});
    ASSERT_EQ(burned.exitCode, 0) << burned.err;
    const Picture a = ReadPicture(dir / "render.png");
    const Picture b = ReadPicture(dir / "burn.png");
    // Covers the whole page and not just the annotation's box, so ink that one command spills
    // outside it is found too.
    for (int y = 0; y < page.Height(); ++y) {
      for (int x = 0; x < page.Width(); ++x) {
        const COLORREF ra = a.Colour(x, y);
        const COLORREF rb = b.Colour(x, y);
        if (ra == rb) continue;
        // A COLORREF in hex reads blue, green, red: RGB(200, 0, 0) prints as c8 and RGB(0, 0, 200)
        // as c80000. The stream goes back to decimal for the coordinates.
        ADD_FAILURE() << "render " << std::hex << ra << " and burn " << rb << std::dec << " at " << x << ", " << y;
        // Leaves the test at the first difference, since one misplaced shape could report
        // thousands; the kinds after it are then not compared.
        return;
      }
    }
  }
}

}  // namespace
}  // namespace uao::rir::testing
