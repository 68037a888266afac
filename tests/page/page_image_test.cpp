// Page images keep what a page is made of through every lossless format, and say what is
// wrong with a file they cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "annotations/base.h"
#include "page/page_image.h"
#include "tests/page/temp_folder.h"

namespace uao {
namespace {

using testing::TempFolder;

// One format and depth to take through encoding and decoding. The instantiation turns the name
// into the test's suffix, so it must be unique and hold only letters, digits and underscores.
struct KeptCase {
  const char* name;
  ImageFormat format;
  int bitCount;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in a failure message
// instead of the bytes of the struct.
void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

class PageImageFormats : public ::testing::TestWithParam<KeptCase> {};

TEST_P(PageImageFormats, KeepSizeDepthResolutionAndPixels) {
  const KeptCase& c = GetParam();
  // A width of 13 makes the rows need padding: in a 24-bit DIB 39 bytes of pixels fill a row of
  // 40, and at 1 bit 13 bits fill 4 bytes.
  PageImage page = PageImage::Blank(13, 7, c.bitCount, 200).Value();
  // One dark pixel in a white page tells rows and columns apart.
  ASSERT_TRUE(page.Image().Clear(0x00FFFFFF));
  Vemo dot;
  ASSERT_TRUE(dot.CreateImage(page.Image().GetBI(), 1, 1, 11, 15, 0, 0));
  ASSERT_TRUE(dot.Clear(0));
  // The place is off centre in both directions, so a turned picture cannot pass: upside down the
  // dot would be in row 4 instead of 2, mirrored in column 9 instead of 3.
  POINT at{3, 2};
  ASSERT_TRUE(page.Image().CopyRect(&dot, &at, nullptr, 0));

  const std::vector<uint8_t> bytes = page.Encode(c.format).Value();
  const PageImage back = PageImage::Decode(bytes, "back").Value();
  EXPECT_EQ(back.Width(), 13);
  EXPECT_EQ(back.Height(), 7);
  EXPECT_EQ(back.BitCount(), c.bitCount);
  // 200 dpi is 7874 pixels per metre, which rounds back to 200.
  EXPECT_EQ(back.Dpi(), 200);
  // Both pictures are compared as BMP, whatever format the case went through, so that headers,
  // palettes and pixels meet in one common form.
  const std::vector<uint8_t> again = back.Encode(ImageFormat::kBmp).Value();
  EXPECT_EQ(again, page.Encode(ImageFormat::kBmp).Value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageImageFormats,
    ::testing::Values(KeptCase{"Png1", ImageFormat::kPng, 1}, KeptCase{"Png8", ImageFormat::kPng, 8},
                      KeptCase{"Png24", ImageFormat::kPng, 24}, KeptCase{"Tiff1", ImageFormat::kTiff, 1},
                      KeptCase{"Tiff8", ImageFormat::kTiff, 8}, KeptCase{"Tiff24", ImageFormat::kTiff, 24},
                      KeptCase{"Bmp1", ImageFormat::kBmp, 1}, KeptCase{"Bmp32", ImageFormat::kBmp, 32}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return info.param.name; });

TEST(PageImage, WithoutAStoredResolutionTakesTheHostsPageResolution) {
  const PageImage page = PageImage::Blank(4, 4, 24).Value();
  EXPECT_EQ(page.Dpi(), CUAO::iResolution);
}

TEST(PageImage, ReadingErrorsNameTheFileAndWhatIsWrong) {
  TempFolder dir;
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(dir / "garbage.png") << "not a picture";
  const auto missing = PageImage::Read(dir / "none.png");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.GetError().code, ErrorCode::kCannotRead);
  EXPECT_EQ(missing.GetError().Message(), dir / "none.png" + ": cannot open: No such file or directory");

  const auto garbage = PageImage::Read(dir / "garbage.png");
  ASSERT_FALSE(garbage);
  EXPECT_EQ(garbage.GetError().code, ErrorCode::kMalformed);
  EXPECT_EQ(garbage.GetError().Message(), dir / "garbage.png" + ": not a BMP, PNG, JPEG or TIFF file");
  // A failed result holds no value to hand out, so asking for one throws.
  EXPECT_THROW((void)garbage.Value(), BadResultAccess);
}

TEST(PageImage, AFailedWriteLeavesTheOldFile) {
  TempFolder dir;
  std::ofstream(dir / "old.png") << "old";
  // A default-made page has no picture to encode. The write has to fail without having emptied the
  // file that is already there.
  const PageImage empty;
  const Status status = empty.Write(dir / "old.png", ImageFormat::kPng);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.GetError().code, ErrorCode::kInvalidArgument);
  std::ifstream in(dir / "old.png");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");

  // This page can be encoded, so the error must come from the folder that does not exist and
  // carries a different code.
  const PageImage page = PageImage::Blank(2, 2, 1).Value();
  const Status noFolder = page.Write(dir / "none/out.png", ImageFormat::kPng);
  ASSERT_FALSE(noFolder);
  EXPECT_EQ(noFolder.GetError().code, ErrorCode::kCannotWrite);
}

}  // namespace
}  // namespace uao
