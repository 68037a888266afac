/*
 * Checks that a DIB in global memory can be written to a picture file, opened again by its
 * content, and refused with an exact reason when something is wrong. The fixture gives its tests
 * one 200 x 100 block and a scratch directory; they write there with WriteImageFile and read back
 * with OpenDIB or as raw bytes. Reasons come from LastError or from the string handed to
 * WriteImageFile.
 */
#include "host_bindings/codecs/open_dib.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host_bindings/codecs/image_io.h"
#include "tests/host_bindings/codecs/test_support.h"

namespace uao::codecs {
namespace {

using testing::ByteString;
using testing::Owned;
namespace fs = std::filesystem;

class OpenDib : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's directory.
    // Tests within one process reuse the name, so TearDown has to empty it.
    dir_ = fs::temp_directory_path() / ("codecs_open_dib_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // A row is 200 * 3 = 600 bytes, already a multiple of four, so it needs no padding and 100
    // rows take exactly 60000 bytes.
    ByteString dib = testing::PackedDib({40, 200, 100, 24, BI_RGB, 0, {}, {}, ByteString(size_t{200} * 3 * 100, 0x55)});
    picture_ = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    std::memcpy(GlobalLock(picture_), dib.data(), dib.size());
    GlobalUnlock(picture_);
  }
  void TearDown() override {
    GlobalFree(picture_);
    fs::remove_all(dir_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
  HGLOBAL picture_ = nullptr;
};

TEST_F(OpenDib, OpensEveryFormatByContent) {
  const ImageFormat formats[] = {ImageFormat::kBmp, ImageFormat::kPng, ImageFormat::kJpeg, ImageFormat::kTiff};
  // Each pass after the first writes over the file of the format before it.
  for (ImageFormat format : formats) {
    // The name says nothing about the format; only the content does.
    std::string path = Path("picture.img");
    std::string why;
    ASSERT_TRUE(WriteImageFile(picture_, format, path.c_str(), &why)) << why;
    Owned dib(OpenDIB(path.c_str()));
    ASSERT_TRUE(dib) << LastError();
    EXPECT_TRUE(LastError().empty());
    BITMAPINFOHEADER h;
    ASSERT_TRUE(DibInfo(dib.Get(), &h));
    EXPECT_EQ(h.biWidth, 200);
    EXPECT_EQ(h.biHeight, 100);
    EXPECT_EQ(h.biBitCount, 24);
  }
}

TEST_F(OpenDib, ReturnsNullWithAReason) {
  std::string missing = Path("missing.bmp");
  EXPECT_EQ(OpenDIB(missing.c_str()), nullptr);
  EXPECT_EQ(LastError(), missing + ": cannot open: No such file or directory");

  std::string text = Path("notes.txt");
  std::ofstream(text) << "not a picture";
  EXPECT_EQ(OpenDIB(text.c_str()), nullptr);
  EXPECT_EQ(LastError(), text + ": not a BMP, PNG, JPEG or TIFF file");

  // Without a name there is no path to put in front of the reason.
  EXPECT_EQ(OpenDIB(nullptr), nullptr);
  EXPECT_EQ(LastError(), "no file name");
}

TEST(DibInfo, FillsTheHeaderOrFailsOnAnInvalidBlock) {
  BITMAPINFOHEADER h;
  // The filler makes the zeros checked below proof that a failing DibInfo clears the header, not
  // luck with stack contents.
  std::memset(&h, 0x77, sizeof h);
  EXPECT_FALSE(DibInfo(nullptr, &h));
  EXPECT_EQ(h.biWidth, 0);
  EXPECT_EQ(h.biHeight, 0);
  EXPECT_EQ(LastError(), "no picture (null handle)");

  // Eight zero bytes are too few for a header, and their first four read as a header size of 0.
  Owned junk(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8));
  EXPECT_FALSE(DibInfo(junk.Get(), &h));
  EXPECT_EQ(LastError(), "header size 0 is not 40, 108 or 124");

  // Three 24-bit pixels take 9 bytes, padded to 12, so two rows need the 24 given. The negative
  // height marks top-down rows and has to come back with its sign.
  ByteString v5 = testing::PackedDib({124, 3, -2, 24, BI_RGB, 0, {}, {}, ByteString(24, 0)});
  Owned block(GlobalAlloc(GMEM_MOVEABLE, v5.size()));
  std::memcpy(GlobalLock(block.Get()), v5.data(), v5.size());
  GlobalUnlock(block.Get());
  EXPECT_TRUE(DibInfo(block.Get(), &h));
  EXPECT_EQ(h.biSize, 124u);
  EXPECT_EQ(h.biWidth, 3);
  EXPECT_EQ(h.biHeight, -2);
}

TEST_F(OpenDib, WriteImageFileReplacesWholeFilesOnly) {
  std::string path = Path("page.png");
  // The old content is no picture, so OpenDIB can succeed only if it was replaced.
  std::ofstream(path) << "old";
  ASSERT_TRUE(WriteImageFile(picture_, ImageFormat::kPng, path.c_str()));
  Owned dib(OpenDIB(path.c_str()));
  EXPECT_TRUE(dib);

  // A failed write leaves neither the target nor a temporary file behind.
  std::string nowhere = Path("no/such/dir/page.png");
  std::string why;
  EXPECT_FALSE(WriteImageFile(picture_, ImageFormat::kPng, nowhere.c_str(), &why));
  EXPECT_THAT(why, ::testing::StartsWith(nowhere + ": cannot create a temporary file"));
  EXPECT_FALSE(WriteImageFile(nullptr, ImageFormat::kPng, path.c_str(), &why));
  // Only page.png may remain: a leftover temporary file or a newly made "no" directory would raise
  // the count to 2.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1u);
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(OpenDib, WritesABmpFileAsItsHeaderBeforeTheBlock) {
  std::string path = Path("page.bmp");
  ASSERT_TRUE(WriteImageFile(picture_, ImageFormat::kBmp, path.c_str()));
  std::ifstream in(path, std::ios::binary);
  const ByteString file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 14 + 40 + 200 * 3 * 100 = 60054 bytes; the pixels start after both headers, at 54.
  const size_t blockBytes = GlobalSize(picture_);
  ASSERT_EQ(blockBytes, 40u + 60000u);
  // 60054 is 0xEA96, stored low byte first as 96 EA 00 00.
  ByteString expected = {'B', 'M', 0x96, 0xEA, 0x00, 0x00, 0, 0, 0, 0, 54, 0, 0, 0};
  const auto* block = static_cast<const uint8_t*>(GlobalLock(picture_));
  expected.insert(expected.end(), block, block + blockBytes);
  GlobalUnlock(picture_);
  EXPECT_EQ(file, expected);
}

}  // namespace
}  // namespace uao::codecs
