// Every prefix of a small valid file of each format is refused with a reason.
#include <gtest/gtest.h>

#include "host_bindings/codecs/image_io.h"
#include "tests/host_bindings/codecs/test_support.h"

namespace uao::codecs {
namespace {

using testing::BmpFile;
using testing::ByteString;
using testing::Owned;

// file is a plain function pointer, so the table below takes captureless lambdas, and a picture is
// encoded or read when its test runs and not while the table is initialised.
struct Sample {
  const char* name;
  ByteString (*file)();
};

// Encodes a 3 x 2 picture of 8 bits with two colours. Rows of three pixels are padded to four
// bytes, bottom row first. The result of WriteImage is not looked at here; an encoder that yields
// nothing is caught by the test's check for an empty file.
ByteString Written(ImageFormat format) {
  ByteString dib = testing::PackedDib({40, 3, 2, 8, BI_RGB, 2, {}, {0, 0, 0, 0, 9, 9, 9, 0}, {0, 1, 0, 0, 1, 0, 1, 0}});
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, dib.size());
  std::memcpy(GlobalLock(h), dib.data(), dib.size());
  GlobalUnlock(h);
  Owned block(h);
  std::vector<uint8_t> file;
  WriteImage(block.Get(), format, &file);
  return file;
}

const Sample kSamples[] = {
    {"Bmp24",
     [] {
       return BmpFile({40, 2, 2, 24, BI_RGB, 0, {}, {}, ByteString(16, 7)});
     }},
    {"BmpRle4",
     [] {
       // Five pixels alternating 1 and 2, end of line, three literal pixels 2, 1, 2 packed in two
       // bytes, end of bitmap.
       return BmpFile({40, 5, 2, 4, BI_RLE4, 2, {}, ByteString(8, 0), {5, 0x12, 0, 0, 0, 3, 0x21, 0x20, 0, 1}});
     }},
    {"BmpCore",
     [] {
       // The 12-byte header goes with colour entries of three bytes, not four.
       return BmpFile({12, 2, 1, 8, BI_RGB, 0, {}, {0, 0, 255, 0, 255, 0}, {1, 0, 0, 0}});
     }},
    {"Png", [] { return Written(ImageFormat::kPng); }},
    {"TiffWritten", [] { return Written(ImageFormat::kTiff); }},
    {"JpegWritten", [] { return Written(ImageFormat::kJpeg); }},
    {"TiffG4", [] { return testing::ReadInput("bars_g4.tif"); }},
    {"TiffTiled", [] { return testing::ReadInput("grey_lzw_tiled.tif"); }},
    {"Jpeg", [] { return testing::ReadInput("grey.jpg"); }},
};

// A case prints as its name; its bytes would say nothing.
void PrintTo(const Sample& c, std::ostream* os) { *os << c.name; }

class Truncation : public ::testing::TestWithParam<Sample> {};

TEST_P(Truncation, EveryPrefixIsRefused) {
  ByteString file = GetParam().file();
  ASSERT_FALSE(file.empty());
  {
    // Shows first that the complete file decodes; without this, refused prefixes would prove
    // nothing.
    Owned whole(ReadImage(file.data(), file.size()));
    ASSERT_TRUE(whole);
  }
  for (size_t size = 0; size < file.size(); ++size) {
    // A copy of exactly `size` bytes, so reading past it is caught by the sanitizers.
    ByteString prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    // Declared inside the loop so that a reason left by a shorter prefix cannot stand in for a
    // missing one.
    std::string why;
    Owned dib(ReadImage(prefix.data(), prefix.size(), &why));
    EXPECT_FALSE(dib) << "prefix of " << size << " bytes was accepted";
    EXPECT_FALSE(why.empty()) << size;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Truncation, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace uao::codecs
