/*
 * Feeds the DIB validator and allocator small hand-made blocks and compares the refusal text word
 * for word. TwoByTwo gives a valid layout, PackedDib turns it into bytes, and With or SetField
 * then patches header fields at their byte offsets; the mask cases build their own one-pixel
 * blocks. Each refusal is a row of one parameterised test. Accepted blocks are tested for their
 * computed offsets and sizes, and a block from AllocateDib goes back through ValidateDib, so the
 * two must agree on the layout.
 */
#include "host_bindings/codecs/dib.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/host_bindings/codecs/test_support.h"

namespace uao::codecs {
namespace {

using testing::BmpLayout;
using testing::ByteString;
using testing::Owned;
using testing::PackedDib;
using testing::Put32;

// 2 x 2 pixels, 8 bits, two colours: 40 + 8 + 2 rows of 4 bytes = 56 bytes.
BmpLayout TwoByTwo() {
  BmpLayout s;
  s.width = 2;
  s.height = 2;
  s.bits = 8;
  s.colorsUsed = 2;
  s.table = {0, 0, 0, 0, 255, 255, 255, 0};
  s.pixels = {0, 1, 0, 0, 1, 0, 0, 0};
  return s;
}

// Stores the low width bytes of v in little-endian order, the order of DIB header fields:
// SetField(b, 14, 4, 2) writes 04 00. The block must already reach offset + width, as nothing here
// grows it.
void SetField(ByteString& b, size_t offset, uint32_t v, size_t width) {
  for (size_t i = 0; i < width; ++i) b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Twelve bytes, red first, in the form BI_BITFIELDS expects after a 40-byte header; 0xF800 becomes
// 00 F8 00 00.
ByteString Masks(uint32_t r, uint32_t g, uint32_t b) {
  ByteString m;
  Put32(m, r);
  Put32(m, g);
  Put32(m, b);
  return m;
}

// The name also becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct BrokenRule {
  const char* name;
  // Called inside the test, so the bytes are built when the case runs and not when it is
  // registered.
  std::function<ByteString()> block;
  const char* reason;
};

// A case prints as its name; its bytes would say nothing.
void PrintTo(const BrokenRule& c, std::ostream* os) { *os << c.name; }

class ValidateDibRejects : public ::testing::TestWithParam<BrokenRule> {};

// Comparing the exact reason shows which check refused the block; a bare failure could come from a
// different rule than the one the case is about.
TEST_P(ValidateDibRejects, EachBrokenRuleWithItsReason) {
  ByteString block = GetParam().block();
  std::string why;
  EXPECT_FALSE(ValidateDib(block.data(), block.size(), &why));
  EXPECT_EQ(why, GetParam().reason);
}

// Patches one field of the valid 56-byte block. The width has to match the field: planes (offset
// 12) and bit count (offset 14) are neighbours of 2 bytes, so a 4-byte write at 12 would change
// both.
ByteString With(size_t offset, uint32_t value, size_t width) {
  ByteString b = PackedDib(TwoByTwo());
  SetField(b, offset, value, width);
  return b;
}

// Several cases also leave the block too short for the picture they claim, such as a width of
// 65536 in 56 bytes, yet expect the reason of their own field. The field checks therefore have to
// come before the size check. In FullTableMissing, a colour count of 0 stands for the full 256
// entries at 8 bits: 40 + 1024 + 8 = 1072 bytes.
INSTANTIATE_TEST_SUITE_P(
    Rules, ValidateDibRejects,
    ::testing::Values(
        BrokenRule{"NoHeader",
                   [] {
                     // Three bytes cannot even hold the 4-byte header size.
                     return ByteString{40, 0, 0};
                   },
                   "block of 3 bytes has no header"},
        BrokenRule{"CoreHeader", [] { return With(0, 12, 4); }, "12-byte core headers are not used in packed DIBs"},
        BrokenRule{"HeaderSize", [] { return With(0, 64, 4); }, "header size 64 is not 40, 108 or 124"},
        BrokenRule{"HeaderBeyondBlock",
                   [] {
                     ByteString b = PackedDib(TwoByTwo());
                     // The size field still says 40, so the header claims more bytes than the
                     // block has.
                     b.resize(30);
                     return b;
                   },
                   "header of 40 bytes does not fit in 30 bytes"},
        BrokenRule{"ZeroWidth", [] { return With(4, 0, 4); }, "width 0 is not positive"},
        BrokenRule{"NegativeWidth", [] { return With(4, 0xFFFFFFFF, 4); }, "width -1 is not positive"},
        BrokenRule{"ZeroHeight", [] { return With(8, 0, 4); }, "height is zero"},
        BrokenRule{"SideCap", [] { return With(4, 65536, 4); }, "65536 x 2 exceeds the cap of 65535 pixels a side"},
        BrokenRule{"PixelCap",
                   [] {
                     ByteString b = With(4, 20000, 4);
                     // Each side is below 65535, but 20000 x 20000 is 400000000 pixels. The
                     // negative height means top-down, and the message gives it without its sign.
                     SetField(b, 8, static_cast<uint32_t>(-20000), 4);
                     return b;
                   },
                   "20000 x 20000 exceeds the cap of 268435456 pixels"},
        BrokenRule{"Planes", [] { return With(12, 2, 2); }, "planes is 2, not 1"},
        BrokenRule{"BitCount", [] { return With(14, 2, 2); }, "bit count 2 is not 1, 4, 8, 16, 24 or 32"},
        BrokenRule{"Rle8Depth",
                   [] {
                     ByteString b = With(14, 4, 2);
                     SetField(b, 16, BI_RLE8, 4);
                     return b;
                   },
                   "run-length compression 1 needs 8 bits per pixel, not 4"},
        BrokenRule{"RleTopDown",
                   [] {
                     ByteString b = With(16, BI_RLE8, 4);
                     // biSizeImage keeps its value of 8, so the row order is what gets refused and
                     // not a missing size.
                     SetField(b, 8, static_cast<uint32_t>(-2), 4);
                     return b;
                   },
                   "run-length data cannot be stored top-down"},
        BrokenRule{"RleWithoutSize",
                   [] {
                     ByteString b = With(16, BI_RLE8, 4);
                     SetField(b, 20, 0, 4);
                     return b;
                   },
                   "run-length data needs its size in biSizeImage"},
        BrokenRule{"BitfieldsDepth", [] { return With(16, BI_BITFIELDS, 4); },
                   "BI_BITFIELDS needs 16 or 32 bits per pixel, not 8"},
        BrokenRule{"Compression", [] { return With(16, 7, 4); },
                   "compression 7 is not BI_RGB, BI_RLE8, BI_RLE4 or BI_BITFIELDS"},
        BrokenRule{"TableTooLong", [] { return With(32, 257, 4); },
                   "colour table of 257 entries exceeds the 256 colours of 8 bits"},
        BrokenRule{"PixelsTruncated",
                   [] {
                     ByteString b = PackedDib(TwoByTwo());
                     // Drops the last padding byte of the last row; padding counts as pixel data,
                     // so 55 bytes are one too few.
                     b.pop_back();
                     return b;
                   },
                   "header, table and pixels need 56 bytes, the block has 55"},
        BrokenRule{"FullTableMissing", [] { return With(32, 0, 4); },
                   "header, table and pixels need 1072 bytes, the block has 56"},
        BrokenRule{"MasksOverlap",
                   [] {
                     // 0xF800 covers bits 11 to 15 and 0x0FE0 bits 5 to 11, so both claim bit 11.
                     BmpLayout s{40, 1, 1, 16, BI_BITFIELDS, 0, Masks(0xF800, 0x0FE0, 0x001F), {}, {0, 0, 0, 0}};
                     return PackedDib(s);
                   },
                   "bit masks overlap"},
        BrokenRule{"MaskNotContiguous",
                   [] {
                     // 0xF801 has bit 0 set apart from bits 11 to 15. Blue is 0x001E, which leaves
                     // bit 0 free, so the masks do not overlap and the gap alone is at fault.
                     BmpLayout s{40, 1, 1, 16, BI_BITFIELDS, 0, Masks(0xF801, 0x07E0, 0x001E), {}, {0, 0, 0, 0}};
                     return PackedDib(s);
                   },
                   "bit masks must be non-zero runs of bits within 16 bits"},
        BrokenRule{"MaskBeyondDepth",
                   [] {
                     // 0x1F0000 is one unbroken run, but it lies in bits 16 to 20, above a 16-bit
                     // pixel.
                     BmpLayout s{40, 1, 1, 16, BI_BITFIELDS, 0, Masks(0x1F0000, 0x07E0, 0x001F), {}, {0, 0, 0, 0}};
                     return PackedDib(s);
                   },
                   "bit masks must be non-zero runs of bits within 16 bits"}),
    [](const ::testing::TestParamInfo<BrokenRule>& info) { return std::string(info.param.name); });

TEST(ValidateDib, DescribesTheLayoutOfValidBlocks) {
  // Two 8-bit pixels take 2 bytes, padded to a stride of 4. The pixels start at 40 + 8 = 48 and
  // fill 2 x 4 = 8 bytes.
  ByteString plain = PackedDib(TwoByTwo());
  auto layout = ValidateDib(plain.data(), plain.size());
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->headerSize, 40u);
  EXPECT_EQ(layout->colorCount, 2u);
  EXPECT_EQ(layout->tableBytes, 8u);
  EXPECT_EQ(layout->stride, 4u);
  EXPECT_EQ(layout->pixelOffset, 48u);
  EXPECT_EQ(layout->pixelBytes, 8u);
  EXPECT_FALSE(layout->TopDown());
  // Bottom-up: the top row is the second one stored.
  EXPECT_EQ(DibRow(plain.data(), *layout, 0), plain.data() + 52);

  BmpLayout down = TwoByTwo();
  // A negative height stores the top row first, so row 0 lies at the pixel offset itself, and rows
  // holds the height without its sign.
  down.height = -2;
  ByteString topDown = PackedDib(down);
  layout = ValidateDib(topDown.data(), topDown.size());
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->TopDown());
  EXPECT_EQ(layout->rows, 2u);
  EXPECT_EQ(DibRow(topDown.data(), *layout, 0), topDown.data() + 48);

  // The masks of a 40-byte header follow it; a v5 header holds them itself.
  BmpLayout fields{40, 1, 1, 16, BI_BITFIELDS, 0, Masks(0xF800, 0x07E0, 0x001F), {}, {0, 0, 0, 0}};
  ByteString withMasks = PackedDib(fields);
  layout = ValidateDib(withMasks.data(), withMasks.size());
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->maskBytes, 12u);
  EXPECT_EQ(layout->pixelOffset, 52u);
  EXPECT_EQ(MasksOf(withMasks.data(), *layout).green, 0x07E0u);
  // The same layout now puts its masks inside the header at offset 40, so nothing stands between
  // the 124-byte header and the pixels.
  fields.headerSize = 124;
  fields.bits = 32;
  fields.masks = Masks(0xFF0000, 0xFF00, 0xFF);
  ByteString v5 = PackedDib(fields);
  layout = ValidateDib(v5.data(), v5.size());
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->maskBytes, 0u);
  EXPECT_EQ(layout->pixelOffset, 124u);

  // Run-length pixels are as long as biSizeImage says.
  BmpLayout rle{40, 4, 1, 8, BI_RLE8, 1, {}, {0, 0, 0, 0}, {4, 0, 0, 1}};
  ByteString runs = PackedDib(rle);
  layout = ValidateDib(runs.data(), runs.size());
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->pixelBytes, 4u);
}

TEST(AllocateDib, MakesAZeroedBottomUpBlock) {
  std::string why;
  // Ten 1-bit pixels need 2 bytes, padded to 4; three rows give 12 bytes after the 40-byte header
  // and two table entries of 4 bytes.
  Owned dib(AllocateDib(10, 3, 1, 2, &why));
  ASSERT_TRUE(dib) << why;
  auto layout = ValidateDib(dib.Get());
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->stride, 4u);
  EXPECT_EQ(layout->TotalBytes(), 40u + 8 + 12);
  EXPECT_EQ(layout->height, 3);
  BITMAPINFOHEADER h = testing::HeaderOf(dib.Get());
  EXPECT_EQ(h.biCompression, BI_RGB);
  EXPECT_EQ(h.biSizeImage, 12u);
  auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib.Get()));
  // Starts behind the header, so the colour table is checked for zeros as well as the pixels.
  for (size_t i = 40; i < layout->TotalBytes(); ++i) EXPECT_EQ(bytes[i], 0) << i;
  GlobalUnlock(dib.Get());
}

TEST(AllocateDib, RefusesWithAReason) {
  std::string why;
  EXPECT_EQ(AllocateDib(0, 3, 8, 256, &why), nullptr);
  EXPECT_EQ(why, "picture of 0 x 3 pixels is empty");
  // Narrower than ValidateDib, which accepts 16-bit blocks that carry masks.
  EXPECT_EQ(AllocateDib(4, 4, 16, 0, &why), nullptr);
  EXPECT_EQ(why, "bit count 16 is not 1, 4, 8, 24 or 32");
  EXPECT_EQ(AllocateDib(4, 4, 8, 0, &why), nullptr);
  EXPECT_EQ(why, "8-bit picture with a colour table of 0 entries");
  // Makes the next allocation fail. The setting outlasts the call, so it is put back to 0 before
  // the checks go on. The size in the message is 40 + 4 rows of 12 bytes = 88.
  uao::win::FailGlobalAllocationAfter(1);
  EXPECT_EQ(AllocateDib(4, 4, 24, 0, &why), nullptr);
  uao::win::FailGlobalAllocationAfter(0);
  EXPECT_EQ(why, "out of memory for a picture of 88 bytes");
}

TEST(ValidateDib, RefusesANullHandle) {
  std::string why;
  // Uses the overload that takes a handle, where the tests above pass bytes and a length.
  EXPECT_FALSE(ValidateDib(static_cast<HGLOBAL>(nullptr), &why));
  EXPECT_EQ(why, "no picture (null handle)");
}

}  // namespace
}  // namespace uao::codecs
