// BMP files written byte by byte; the expected pixels follow from the format's rules: rows
// bottom-up unless the height is negative, BGR order, run-length escapes 0-0 (end of line),
// 0-1 (end of bitmap), 0-2 (delta), 0-n (absolute run padded to a word).
#include <gtest/gtest.h>

#include <utility>

#include "host_bindings/codecs/image_io.h"
#include "tests/host_bindings/codecs/test_support.h"

namespace uao::codecs {
namespace {

using testing::BmpFile;
using testing::BmpLayout;
using testing::ByteString;
using testing::kBlack;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;
using testing::Owned;
using testing::Pixels;
using testing::Put32;
using Rows = std::vector<std::vector<COLORREF>>;

// Masks go in the order red, green, blue and, where the header has room, alpha; the 5-6-5 case
// shows it with 0xF800, 0x07E0, 0x001F.
ByteString Masks(std::initializer_list<uint32_t> masks) {
  ByteString m;
  for (uint32_t v : masks) Put32(m, v);
  return m;
}

// Table entries are stored blue, green, red, reserved.
const ByteString kBlackWhiteRed = {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0};

struct BmpCase {
  const char* name;
  // By position: header size, width, height, bits, compression, colour count, masks, colour table
  // and pixel bytes in file order. A negative height makes the rows run from the top.
  BmpLayout layout;
  // Can differ from the file's own depth: the 16-bit files come out with 24 bits.
  uint16_t bits;  // of the block read
  Rows pixels;    // from the top
};

// A case prints as its name; its bytes would say nothing.
void PrintTo(const BmpCase& c, std::ostream* os) { *os << c.name; }

class BmpReader : public ::testing::TestWithParam<BmpCase> {};

// Whatever header and compression the file has, the result must have the 40-byte header, no
// compression and a positive height, even for the top-down case with height -2. The core header
// has no resolution fields, so its block reports 0.
TEST_P(BmpReader, DecodesToPlainBottomUpPixels) {
  const BmpCase& c = GetParam();
  ByteString file = BmpFile(c.layout);
  std::string why;
  Owned dib(ReadImage(file.data(), file.size(), &why));
  ASSERT_TRUE(dib) << why;
  BITMAPINFOHEADER h = testing::HeaderOf(dib.Get());
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biCompression, BI_RGB);
  EXPECT_EQ(h.biBitCount, c.bits);
  EXPECT_GT(h.biHeight, 0);
  EXPECT_EQ(h.biXPelsPerMeter, c.layout.headerSize == 12 ? 0 : 2835);
  EXPECT_EQ(Pixels(dib.Get()), c.pixels);
}

// Rows are padded to four bytes: two 24-bit pixels take 6 bytes and two zeros follow. In FourBit
// the high nibble comes first, so the bottom row 0x01 0x20 gives indices 0, 1, 2, and the table,
// stored blue first, makes them red, green, blue. Five-bit channels scale by 255/31 with rounding:
// 16 x 255 / 31 is 131.6 and becomes 132. In Core the indices 1, 0 pick green, then red, from
// three-byte entries. gtest builds test names from the case names, so these must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Variants, BmpReader,
    ::testing::Values(
        // Bits 101 at the bottom, 010 on top; 0 is black.
        BmpCase{"OneBit",
                {40, 3, 2, 1, BI_RGB, 0, {}, {0, 0, 0, 0, 255, 255, 255, 0}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}},
                1,
                {{kBlack, kWhite, kBlack}, {kWhite, kBlack, kWhite}}},
        BmpCase{"FourBit",
                {40,
                 3,
                 2,
                 4,
                 BI_RGB,
                 3,
                 {},
                 {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0},
                 {0x01, 0x20, 0, 0, 0x21, 0x00, 0, 0}},
                4,
                {{kBlue, kGreen, kRed}, {kRed, kGreen, kBlue}}},
        BmpCase{"EightBit",
                {40, 2, 2, 8, BI_RGB, 2, {}, {10, 20, 30, 0, 40, 50, 60, 0}, {0, 1, 0, 0, 1, 0, 0, 0}},
                8,
                {{RGB(60, 50, 40), RGB(30, 20, 10)}, {RGB(30, 20, 10), RGB(60, 50, 40)}}},
        BmpCase{"TwentyFourBit",
                {40, 2, 2, 24, BI_RGB, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
                24,
                {{RGB(9, 8, 7), RGB(12, 11, 10)}, {RGB(3, 2, 1), RGB(6, 5, 4)}}},
        BmpCase{"ThirtyTwoBit",
                {40, 1, 2, 32, BI_RGB, 0, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0}},
                32,
                {{RGB(6, 5, 4)}, {RGB(3, 2, 1)}}},
        BmpCase{"TopDown",
                {40, 1, -2, 24, BI_RGB, 0, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0}},
                24,
                {{RGB(3, 2, 1)}, {RGB(6, 5, 4)}}},
        // Bottom row: run of three 1s. Middle: absolute 2 1 2. Top: delta right by one, then one 2.
        // Pixels no run reaches keep index 0.
        BmpCase{
            "Rle8",
            {40, 4, 3, 8, BI_RLE8, 3, {}, kBlackWhiteRed, {3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1}},
            8,
            {{kBlack, kRed, kBlack, kBlack}, {kRed, kWhite, kRed, kBlack}, {kWhite, kWhite, kWhite, kBlack}}},
        // Bottom: five pixels alternating 1 and 2 from one byte. Top: absolute nibbles 2 1 2.
        BmpCase{"Rle4",
                {40, 5, 2, 4, BI_RLE4, 3, {}, kBlackWhiteRed, {5, 0x12, 0, 0, 0, 3, 0x21, 0x20, 0, 1}},
                4,
                {{kRed, kWhite, kRed, kBlack, kBlack}, {kWhite, kRed, kWhite, kRed, kWhite}}},
        // 5-6-5: full red, full blue; each channel's maximum becomes 255.
        BmpCase{"Bitfields565",
                {40, 2, 1, 16, BI_BITFIELDS, 0, Masks({0xF800, 0x07E0, 0x001F}), {}, {0x00, 0xF8, 0x1F, 0x00}},
                24,
                {{kRed, kBlue}}},
        // 5-5-5 without masks: red 0x7C00, green 0x03E0, and 16 of 31 blue rounds to 132.
        BmpCase{"Rgb555",
                {40, 3, 1, 16, BI_RGB, 0, {}, {}, {0x00, 0x7C, 0xE0, 0x03, 0x10, 0x00, 0, 0}},
                24,
                {{kRed, kGreen, RGB(0, 0, 132)}}},
        BmpCase{"Bitfields888",
                {40, 1, 1, 32, BI_BITFIELDS, 0, Masks({0xFF0000, 0xFF00, 0xFF}), {}, {1, 2, 3, 4}},
                32,
                {{RGB(3, 2, 1)}}},
        // A v4 header with masks in an unusual order: the pixel 0x04030201 has red 2, green 3, blue 4.
        BmpCase{"V4Masks",
                {108, 1, 1, 32, BI_BITFIELDS, 0, Masks({0xFF00, 0xFF0000, 0xFF000000, 0xFF}), {}, {1, 2, 3, 4}},
                32,
                {{RGB(2, 3, 4)}}},
        BmpCase{"V5", {124, 2, 1, 24, BI_RGB, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0}}, 24, {{RGB(3, 2, 1), RGB(6, 5, 4)}}},
        BmpCase{"V3", {56, 1, 1, 24, BI_RGB, 0, {}, {}, {1, 2, 3, 0}}, 24, {{RGB(3, 2, 1)}}},
        // Core header: 16-bit sizes, RGB triples, as many as the pixel offset leaves room for.
        BmpCase{"Core", {12, 2, 1, 8, BI_RGB, 0, {}, {0, 0, 255, 0, 255, 0}, {1, 0, 0, 0}}, 8, {{kGreen, kRed}}}),
    [](const ::testing::TestParamInfo<BmpCase>& info) { return std::string(info.param.name); });

// The pixel is 0x04030201, so the masks pick red 2, green 3, blue 4 and alpha 1, and the block
// stores them as blue, green, red, alpha: 4, 3, 2, 1.
TEST(BmpReader, KeepsAnAlphaMaskInTheFourthByte) {
  BmpLayout layout{56, 1, 1, 32, BI_BITFIELDS, 0, Masks({0xFF00, 0xFF0000, 0xFF000000, 0xFF}), {}, {1, 2, 3, 4}};
  ByteString file = BmpFile(layout);
  Owned dib(ReadImage(file.data(), file.size()));
  ASSERT_TRUE(dib);
  // A 32-bit uncompressed block has no colour table here, so its pixels start right after the
  // 40-byte header.
  auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib.Get()));
  EXPECT_EQ((ByteString(bytes + 40, bytes + 44)), (ByteString{4, 3, 2, 1}));
  GlobalUnlock(dib.Get());
}

struct BadBmp {
  const char* name;
  // A function, so that a case can patch or shorten the bytes after building them.
  std::function<ByteString()> file;
  const char* reason;
};

void PrintTo(const BadBmp& c, std::ostream* os) { *os << c.name; }

class BmpReaderRefuses : public ::testing::TestWithParam<BadBmp> {};

// The format is given, so a file without the BM signature still gets the BMP reader's reason. The
// text is compared whole, so a reworded message has to be changed here too.
TEST_P(BmpReaderRefuses, WithAReason) {
  ByteString file = GetParam().file();
  std::string why;
  EXPECT_EQ(ReadImage(file.data(), file.size(), ImageFormat::kBmp, &why), nullptr);
  EXPECT_EQ(why, GetParam().reason);
}

BmpLayout Rle8(ByteString data) {
  return {40, 4, 2, 8, BI_RLE8, 2, {}, {0, 0, 0, 0, 255, 255, 255, 0}, std::move(data)};
}

// HugeHeader asks for 60000 x 60000 = 3,600,000,000 pixels, far above the cap and more than a
// signed 32-bit integer holds, so the product must not be formed in one.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpReaderRefuses,
    ::testing::Values(
        BadBmp{"Signature", [] { return ByteString(20, 'x'); }, "not a BMP file (no BM signature)"},
        BadBmp{"OS2Header",
               [] {
                 ByteString f = BmpFile({40, 1, 1, 24, BI_RGB, 0, {}, {}, {0, 0, 0, 0}});
                 // The info header starts at byte 14, after the file header, with its
                 // little-endian size; 64 replaces the low byte of 40.
                 f[14] = 64;
                 return f;
               },
               "bitmap header size 64 is not 12, 40, 52, 56, 108 or 124"},
        BadBmp{"RleWithoutEnd",
               [] {
                 // Four pixels, end of line, two more pixels, then the data stop without the pair
                 // 0, 1.
                 return BmpFile(Rle8({4, 1, 0, 0, 2, 1}));
               },
               "run-length data ends without an end-of-bitmap mark"},
        BadBmp{"RleAbsoluteRunBeyondData",
               [] {
                 // The pair 0, 4 promises four literal indices and two follow.
                 return BmpFile(Rle8({0, 4, 1, 1}));
               },
               "run-length data ends inside an absolute run"},
        BadBmp{"RleDeltaBeyondData",
               [] {
                 // A delta needs a step right and a step up; only the first is there.
                 return BmpFile(Rle8({0, 2, 1}));
               },
               "run-length data ends inside a delta"},
        BadBmp{"EmbeddedPng",
               [] {
                 return BmpFile({40, 1, 1, 24, 5, 0, {}, {}, {0, 0, 0, 0}});
               },
               "BMP files holding embedded JPEG or PNG data are not supported"},
        BadBmp{"OverlappingMasks",
               [] {
                 // 0xFF00 and 0x0FF0 share 0x0F00, so red and green would claim the same four
                 // bits.
                 return BmpFile({40, 1, 1, 16, BI_BITFIELDS, 0, Masks({0xFF00, 0x0FF0, 0x000F}), {}, {0, 0, 0, 0}});
               },
               "bit masks overlap"},
        BadBmp{"TooManyColours",
               [] {
                 // All 12 bytes of the three entries are present, so the refusal comes from the
                 // count alone.
                 return BmpFile({40, 1, 1, 1, BI_RGB, 3, {}, ByteString(12, 0), {0, 0, 0, 0}});
               },
               "colour table of 3 entries exceeds the 2 colours of 1 bits"},
        BadBmp{"PixelOffsetInsideTable",
               [] {
                 ByteString f = BmpFile({40, 1, 1, 8, BI_RGB, 2, {}, ByteString(8, 0), {0, 0, 0, 0}});
                 // Byte 10 is the low byte of the pixel offset. The table of two entries runs from
                 // 54 to 62, and 58 falls between them.
                 f[10] = 14 + 40 + 4;
                 return f;
               },
               "pixel offset lies inside the header or colour table"},
        BadBmp{"PixelsMissing",
               [] {
                 // Two 24-bit pixels are 6 bytes, padded to 8; two rows need 16, and dropping the
                 // last byte leaves 15.
                 ByteString f = BmpFile({40, 2, 2, 24, BI_RGB, 0, {}, {}, ByteString(16, 0)});
                 f.resize(f.size() - 1);
                 return f;
               },
               "pixel data is truncated: 16 bytes needed, 15 present"},
        BadBmp{"HugeHeader",
               [] {
                 // 60000 x 60000 with no pixels: refused by the cap before anything is allocated.
                 return BmpFile({40, 60000, 60000, 8, BI_RLE8, 1, {}, {0, 0, 0, 0}, {0, 1}});
               },
               "60000 x 60000 exceeds the cap of 268435456 pixels"}),
    [](const ::testing::TestParamInfo<BadBmp>& info) { return std::string(info.param.name); });

// The 24 bytes are complete, two rows of 9 padded to 12, so the limit is the sole ground for
// refusal: 3 x 2 is 6, over 5. The message names the caller's limit, not the default cap.
TEST(BmpReader, RefusesPicturesAboveTheCallersLimit) {
  ByteString file = BmpFile({40, 3, 2, 24, BI_RGB, 0, {}, {}, ByteString(24, 0)});
  std::string why;
  EXPECT_EQ(ReadImage(file.data(), file.size(), &why, ReadLimits{5}), nullptr);
  EXPECT_EQ(why, "3 x 2 exceeds the cap of 5 pixels");
}

}  // namespace
}  // namespace uao::codecs
