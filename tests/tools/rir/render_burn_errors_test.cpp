// rir render and burn refuse what they cannot read or write: exit status 2, one line naming the
// file, and no output file (an existing one stays as it was).
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "annotations/mark.h"
#include "tests/tools/rir/page_types.h"
#include "tests/tools/rir/picture_files.h"
#include "tests/tools/rir/rir_runner.h"

namespace uao::rir::testing {
namespace {

// Feeds rir one bad input, option or output path per case and checks the status, the message and
// the state of the folder afterwards. Each case is a row of arguments and expected stderr in which
// $D is replaced by the temporary folder once that exists. The test body lays out all inputs, good
// and damaged, runs the one command, then makes sure that the two old output files are unchanged
// and that no new file has appeared.
struct ErrorCase {
  std::string name;
  std::vector<std::string> args;  // $D stands for the test's folder
  std::string message;            // stderr, $D as above
  bool whole = true;              // else the start of stderr
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class RirPictureErrors : public ::testing::TestWithParam<ErrorCase> {};

std::string Expand(std::string text, const std::string& dir) {
  // The search resumes behind the inserted folder name, so a "$D" within that name is not expanded
  // again and the loop ends. With "/t" for the folder, "rir: $D/a" matches at 5, becomes "rir:
  // /t/a", and the search goes on from 7.
  for (size_t at = text.find("$D"); at != std::string::npos; at = text.find("$D", at + dir.size())) {
    text.replace(at, 2, dir);
  }
  return text;
}

TEST_P(RirPictureErrors, FailWithoutOutput) {
  TempDir dir;
  const std::string d = dir.Path().string();
  WritePicture(MakeBandedPage(PageTypes()[5]), codecs::ImageFormat::kPng, dir / "page.png");
  auto* mark = new CUAOMark;
  mark->rcPos = CRect(1, 1, 9, 9);
  WriteAnnotationFile(dir / "in.rir", {mark});
  WriteFile(dir / "garbage.png", std::string_view("not a picture at all"));
  Bytes png = ReadFile(dir / "page.png");
  // Half the file still starts with the PNG signature, so it is recognised and fails later as
  // truncated, whereas garbage.png is not recognised at all.
  png.resize(png.size() / 2);
  WriteFile(dir / "cut.png", png);
  // The length is spelled out because the second byte is zero: a string_view built from the
  // pointer alone would end after one byte. Three bytes and the seven letters make 10.
  WriteFile(dir / "garbage.rir", std::string_view("\x01\x00\x05garbage", 10));
  // These are the outputs of nearly all cases, with names that suit the format written. An output
  // opened before the inputs are checked would lose the text "old".
  WriteFile(dir / "old.png", std::string_view("old"));
  WriteFile(dir / "old.bmp", std::string_view("old"));

  std::vector<std::string> args;
  for (const std::string& a : GetParam().args) args.push_back(Expand(a, d));
  RunResult r = RunRir(args);
  EXPECT_EQ(r.exitCode, 2);
  const std::string message = Expand(GetParam().message, d);
  // For a case with whole false only the start is compared. If stderr is shorter than the message,
  // substr returns what there is and the comparison fails.
  EXPECT_EQ(GetParam().whole ? r.err : r.err.substr(0, message.size()), message);
  EXPECT_EQ(ReadText(dir / "old.png"), "old");
  EXPECT_EQ(ReadText(dir / "old.bmp"), "old");
  // Looking through the folder finds leftovers whose names cannot be known beforehand, such as
  // temporary files. A file added to the set-up above must be added to this list too.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "page.png" || name == "in.rir" || name == "garbage.png" || name == "cut.png" ||
                name == "garbage.rir" || name == "old.png" || name == "old.bmp")
        << "left behind: " << name;
  }
}

// ViewTooLarge multiplies zoom 64 by 9600 / 300 dpi, 2048 view pixels per page pixel, so 64
// columns give 131072, far above 32767. PageBeyondThePixelLimit sits right at the edge: 64 x 48 is
// 3072 against 3071. ZoomOutOfRange fails on the option itself, so its message names --zoom and no
// file, and a usage hint follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, RirPictureErrors,
    ::testing::Values(
        ErrorCase{"MissingPage",
                  {"render", "$D/in.rir", "--page", "$D/none.png", "-o", "$D/old.png"},
                  "rir: $D/none.png: cannot open: No such file or directory\n"},
        ErrorCase{"PageNotAPicture",
                  {"burn", "$D/in.rir", "--page", "$D/garbage.png", "-o", "$D/old.png"},
                  "rir: $D/garbage.png: not a BMP, PNG, JPEG or TIFF file\n"},
        ErrorCase{"CutPage",
                  {"render", "$D/in.rir", "--page", "$D/cut.png", "-o", "$D/old.png"},
                  "rir: $D/cut.png: PNG: file is truncated\n"},
        ErrorCase{"MissingAnnotationFile",
                  {"burn", "$D/none.rir", "--page", "$D/page.png", "-o", "$D/old.bmp"},
                  "rir: $D/none.rir: cannot open: No such file or directory\n"},
        // How the file is malformed is told by the reader of annotation files.
        ErrorCase{"AnnotationFileNotOne",
                  {"render", "$D/garbage.rir", "--page", "$D/page.png", "-o", "$D/old.png"},
                  "rir: $D/garbage.rir: byte 2: ",
                  false},
        ErrorCase{"OutputFolderMissing",
                  {"burn", "$D/in.rir", "--page", "$D/page.png", "-o", "$D/none/out.png"},
                  "rir: $D/none/out.png: cannot create a temporary file",
                  false},
        ErrorCase{
            "ViewTooLarge",
            {"render", "$D/in.rir", "--page", "$D/page.png", "-o", "$D/old.png", "--zoom", "6400", "--dpi", "9600"},
            "rir: $D/page.png: at zoom 6400 and 9600 dpi the view would be empty or wider or taller than "
            "32767 pixels\n"},
        // The page of 64 x 48 pixels is one pixel beyond the limit given.
        ErrorCase{"PageBeyondThePixelLimit",
                  {"--max-pixels", "3071", "burn", "$D/in.rir", "--page", "$D/page.png", "-o", "$D/old.png"},
                  "rir: $D/page.png: 64 x 48 exceeds the cap of 3071 pixels\n"},
        ErrorCase{"ZoomOutOfRange",
                  {"render", "$D/in.rir", "--page", "$D/page.png", "-o", "$D/old.png", "--zoom", "0"},
                  "rir: --zoom: Value 0 not in range 1 to 6400\nRun 'rir render --help' for usage.\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

}  // namespace
}  // namespace uao::rir::testing
