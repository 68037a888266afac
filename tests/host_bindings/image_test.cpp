/*
 * Pins down how an image object that owns one bitmap block in global memory is created, attached,
 * cleared, scaled, copied, blended and thresholded. Tests build small images from rows of values,
 * run an operation and read the rows back: a value is a table index up to 8 bits and 0xRRGGBB
 * above. Calls return 0 to refuse, and many refusal tests also check that the target kept its
 * pixels. The type number, drawn from bit count and colour table, decides how values and colours
 * are read. Tests that change process-wide settings must put them back.
 */
#include "host_bindings/image.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/afx/exceptions.h"
#include "platform/afx/gdi_object.h"
#include "platform/gdi/gdi.h"
#include "platform/win/global_memory.h"
#include "tests/host_bindings/image_test_support.h"

namespace {

using uao::image::testing::Make;
using uao::image::testing::Quad;
using uao::image::testing::Rows;
using uao::image::testing::SetValues;
using uao::image::testing::Values;

constexpr RGBQUAD kBlackQ = Quad(0, 0, 0);
constexpr RGBQUAD kWhiteQ = Quad(255, 255, 255);

// An empty table stands for the default one: the test then passes a null pointer and a count of 0.
struct TypeCase {
  int bits;
  std::vector<RGBQUAD> table;
  int type;
  const char* why;
};

// The type depends on what the table holds and not just on the bit count: 1 bit gives 0 or 2, 4
// bits give 4 or 3, and 8 bits give 5 or 10.
TEST(VemoType, FollowsBitCountAndTable) {
  std::vector<RGBQUAD> onePrimary(16, Quad(17, 17, 17));
  // One entry with unequal channels is enough to turn a 4-bit image from type 4 into type 3.
  onePrimary[3] = Quad(255, 0, 0);
  std::vector<RGBQUAD> rampWithSpareBytes, rampOneOff;
  for (int i = 0; i < 256; ++i) {
    const auto level = static_cast<BYTE>(i);
    // The fields of RGBQUAD run blue, green, red, spare, so 0x5A lands in the spare byte and must
    // not count when the table is compared with the ramp.
    rampWithSpareBytes.push_back(RGBQUAD{level, level, level, 0x5A});
    rampOneOff.push_back(Quad(level, level, level));
  }
  // Entry 200 becomes (200, 200, 201), the smallest possible step away from grey, which already
  // makes the type 10.
  rampOneOff[200].rgbBlue = 201;
  const TypeCase cases[] = {
      {1, {}, 0, "default table: black and white"},
      {1, {kWhiteQ, kBlackQ}, 0, "white and black"},
      {1, {Quad(255, 0, 0), kWhiteQ}, 2, "red and white"},
      {4, {}, 4, "default table: grey ramp"},
      {4, onePrimary, 3, "one colour that is not grey"},
      {8, {}, 5, "default table: the 256-level grey ramp"},
      {8, {kBlackQ, kWhiteQ}, 10, "black, white, then black: not the ramp"},
      {8, rampWithSpareBytes, 5, "the ramp whatever the spare bytes hold"},
      {8, rampOneOff, 10, "the ramp but one entry that is not grey"},
      {24, {}, 24, "true colour"},
      {32, {}, 32, "true colour with a spare byte"},
  };
  for (const TypeCase& c : cases) {
    Vemo image;
    // CreateImage takes a non-const table pointer, hence the cast on the constant case data.
    RGBQUAD* colors = c.table.empty() ? nullptr : const_cast<RGBQUAD*>(c.table.data());
    ASSERT_TRUE(image.CreateImage(c.bits, 3, 2, static_cast<int>(c.table.size()), colors, 3780, 2835, 15, 0, 0))
        << c.why;
    EXPECT_EQ(image.GetImageType(), c.type) << c.why;
    EXPECT_EQ(image.GetImageWidth(), 3) << c.why;
    EXPECT_EQ(image.GetImageHeight(), 2) << c.why;
    EXPECT_EQ(image.GetDpmX(), 3780u) << c.why;
    EXPECT_EQ(image.GetDpmY(), 2835u) << c.why;
    // Blank means that the stored values are 0, whatever colour that is: in the case with white
    // first, a new image is therefore white.
    EXPECT_EQ(Values(image), (Rows{{0, 0, 0}, {0, 0, 0}})) << c.why << ": new images are blank";
  }
}

// Rows differ from a valid call in one respect, so a refusal points at one rule. The limits are
// 32768 pixels a side and 2^28 pixels in all: 32768 x 8192 is exactly 2^28 and passes, while 8193
// rows are one too many although both sides are legal on their own.
TEST(VemoCreate, RefusesBadArgumentsAndSizesBeyondTheCaps) {
  RGBQUAD two[2] = {kBlackQ, kWhiteQ};
  struct Case {
    int bits;
    LONG w;
    LONG h;
    int count;
    RGBQUAD* colors;
    int parts;
    const char* why;
  };
  const Case cases[] = {
      {16, 2, 2, 0, nullptr, 15, "16 bits"},
      {8, 0, 2, 0, nullptr, 15, "no width"},
      {8, 2, -1, 0, nullptr, 15, "negative height"},
      {8, 32769, 1, 0, nullptr, 15, "wider than 32768"},
      {1, 32768, 8193, 0, nullptr, 15, "more than 2^28 pixels"},
      {1, 2, 2, 3, two, 15, "three colours for one bit"},
      {8, 2, 2, 2, nullptr, 15, "a count without a table"},
      {8, 2, 2, 0, nullptr, 14, "parts other than 15"},
  };
  for (const Case& c : cases) {
    Vemo image;
    EXPECT_EQ(image.CreateImage(c.bits, c.w, c.h, c.count, c.colors, 0, 0, c.parts, 0, 0), 0) << c.why;
    // A refused creation leaves a new image empty, which shows as type -1.
    EXPECT_EQ(image.GetImageType(), -1) << c.why;
  }
  Vemo largest;
  EXPECT_TRUE(largest.CreateImage(1, 32768, 8192, 0, nullptr, 0, 0, 15, 0, 0)) << "exactly 2^28 pixels";
}

// The third number after the description selects the format: 11 keeps the bit count and colour
// table, 5 makes a 256-level grey image, and 7 is refused. Both accepted formats carry the
// resolution over, while width and height come from the arguments and not from the description.
TEST(VemoCreate, FromADescriptionKeepsItsFormatOrMakesGrey) {
  const std::vector<RGBQUAD> table = {Quad(255, 0, 0), Quad(0, 255, 0), Quad(0, 0, 255)};
  Vemo source;
  ASSERT_TRUE(source.CreateImage(4, 5, 5, 3, const_cast<RGBQUAD*>(table.data()), 100, 200, 15, 0, 0));

  Vemo same;
  ASSERT_TRUE(same.CreateImage(source.GetBI(), 7, 3, 11, 15, 0, 0));
  EXPECT_EQ(same.GetBI()->bmiHeader.biBitCount, 4);
  // Type 3 shows that the colours came along; the default 4-bit grey ramp would have given type 4.
  EXPECT_EQ(same.GetImageType(), 3);
  EXPECT_EQ(same.GetImageWidth(), 7);
  EXPECT_EQ(same.GetImageHeight(), 3);
  EXPECT_EQ(same.GetDpmX(), 100u);
  const RGBQUAD* colors = same.GetBI()->bmiColors;
  EXPECT_EQ(colors[1].rgbGreen, 255);
  EXPECT_EQ(colors[2].rgbBlue, 255);
  EXPECT_EQ(colors[3].rgbRed, 0) << "entries beyond the table are black";

  Vemo grey;
  ASSERT_TRUE(grey.CreateImage(source.GetBI(), 2, 9, 5, 15, 0, 0));
  EXPECT_EQ(grey.GetImageType(), 5);
  EXPECT_EQ(grey.GetImageHeight(), 9);
  EXPECT_EQ(grey.GetDpmY(), 200u);

  Vemo refused;
  EXPECT_EQ(refused.CreateImage(source.GetBI(), 2, 2, 7, 15, 0, 0), 0) << "format 7";
  EXPECT_EQ(refused.CreateImage(nullptr, 2, 2, 5, 15, 0, 0), 0);
  // This copy holds the header and a single colour entry, not the whole table, which is enough
  // because the compression field alone must cause the refusal.
  BITMAPINFO rle = *source.GetBI();
  rle.bmiHeader.biCompression = BI_RLE4;
  EXPECT_EQ(refused.CreateImage(&rle, 2, 2, 11, 15, 0, 0), 0) << "compressed descriptions";
}

// The first byte of a row holds its three pixels from the top bit down: 0xA0 is 1010 0000 and
// gives 1, 0, 1, and 0x40 is 0100 0000 and gives 0, 1, 0. The second byte is padding.
TEST(VemoCreate, FromAMonochromeBitmapCopiesItsPixels) {
  // Device bitmap rows are padded to 16 bits and stored top-down; 1 is white.
  const uint8_t bits[] = {0xA0, 0x00, 0x40, 0x00};
  HBITMAP bitmap = CreateBitmap(3, 2, 1, 1, bits);
  Vemo image;
  ASSERT_TRUE(image.CreateImage(bitmap, nullptr, 1, 0));
  // The bitmap is gone before the pixels are read, so the image must have its own copy of them.
  DeleteObject(bitmap);
  EXPECT_EQ(image.GetImageType(), 0);
  EXPECT_EQ(Values(image), (Rows{{1, 0, 1}, {0, 1, 0}}));
  const RGBQUAD* colors = image.GetBI()->bmiColors;
  EXPECT_EQ(colors[0].rgbRed, 0);
  EXPECT_EQ(colors[1].rgbRed, 255);

  HBITMAP other = CreateBitmap(3, 2, 1, 1, bits);
  Vemo refused;
  EXPECT_EQ(refused.CreateImage(other, nullptr, 2, 0), 0) << "mode 2";
  EXPECT_EQ(refused.CreateImage(static_cast<HBITMAP>(nullptr), nullptr, 1, 0), 0);
  DeleteObject(other);
}

// The value is what Clear receives: a table index, or a colour with red in the low byte. The pixel
// is what is read back: an index, or 0xRRGGBB.
struct ClearCase {
  int bits;
  std::vector<RGBQUAD> table;
  LONGLONG value;
  uint32_t pixel;
  const char* why;
};

// For types 3 and 5 a value below the table size is an index and a larger one a colour, so 255 is
// an index among 256 entries but the colour red among 16. Type 0 takes 0 as the colour black and
// not as index 0, which is why a table with white first yields pixel 1. Grey levels are (77 R +
// 150 G + 29 B + 128) / 256, and from 128 up they count as white.
TEST(VemoClear, TakesIndicesOrColoursByType) {
  std::vector<RGBQUAD> colours(16, kBlackQ);
  colours[9] = Quad(250, 10, 10);
  const ClearCase cases[] = {
      {1, {}, 0x000000, 0, "type 0: black"},
      {1, {}, 0xFFFFFF, 1, "type 0: white"},
      {1, {}, 0x808080, 1, "type 0: grey level 128 is white"},
      {1, {}, 0x7F7F7F, 0, "type 0: grey level 127 is black"},
      {1, {kWhiteQ, kBlackQ}, 0x000000, 1, "type 0 with white first"},
      {8, {}, 0x10, 0x10, "type 5: an index"},
      {8, {}, 0xFF, 0xFF, "type 5: 255 is still an index"},
      {8, {}, 0xA0A0A0, 0xA0, "type 5: beyond the table, a colour of grey level 0xA0"},
      {8, {}, 0x00FF00, 149, "type 5: green has grey level (150 * 255 + 128) / 256"},
      {4, colours, 5, 5, "type 3: an index"},
      {4, colours, 0x0000FF, 9, "type 3: red is nearest to entry 9"},
      {24, {}, 0x00332211, 0x112233, "type 24: the colour"},
      {32, {}, 0x00332211, 0x112233, "type 32: the colour"},
  };
  for (const ClearCase& c : cases) {
    Vemo image;
    RGBQUAD* colors = c.table.empty() ? nullptr : const_cast<RGBQUAD*>(c.table.data());
    ASSERT_TRUE(image.CreateImage(c.bits, 2, 2, static_cast<int>(c.table.size()), colors, 0, 0, 15, 0, 0));
    ASSERT_TRUE(image.Clear(c.value)) << c.why;
    EXPECT_EQ(Values(image), (Rows{{c.pixel, c.pixel}, {c.pixel, c.pixel}})) << c.why;
  }
}

// Accepted values run from 0 to 0xFFFFFF; the two tried here lie directly outside that range. A
// refusal must come before the first pixel is written, so 7 and 8 survive.
TEST(VemoClear, RefusesValuesOutsideTheColourRange) {
  Vemo image;
  ASSERT_TRUE(image.CreateImage(8, 2, 1, 0, nullptr, 0, 0, 15, 0, 0));
  SetValues(image, {{7, 8}});
  EXPECT_EQ(image.Clear(-1), 0);
  EXPECT_EQ(image.Clear(0x01000000), 0);
  EXPECT_EQ(Values(image), (Rows{{7, 8}}));
  Vemo empty;
  EXPECT_EQ(empty.Clear(0), 0);
}

TEST(VemoClear, WritesTheSpareByteOf32BitPixelsAsZero) {
  Vemo image;
  ASSERT_TRUE(image.CreateImage(32, 1, 1, 0, nullptr, 0, 0, 15, 0, 0));
  ASSERT_TRUE(image.Clear(0x00332211));
  // A 32-bit image made this way has no colour table, so its pixels begin right behind the header.
  // They are stored blue, green, red, spare: 0x00332211 has red 0x11 and blue 0x33, which gives 33
  // 22 11 00.
  const auto* pixel = reinterpret_cast<const uint8_t*>(image.GetBI()) + sizeof(BITMAPINFOHEADER);
  EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x00}));
}

// A 2 x 2 8-bit grey block built by hand, bottom-up: rows (10, 20) over (30, 40).
HGLOBAL GreyBlock(LONG height = 2) {
  const size_t table = 256 * sizeof(RGBQUAD);
  // The 8 bytes at the end are two rows of 2 pixels, each padded to 4 bytes. Zeroed memory leaves
  // the compression field at uncompressed and the used-colours field at 0, which means a full
  // table of 256 entries.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + table + 8);
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(bytes);
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = 2;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = 8;
  auto* colors = reinterpret_cast<RGBQUAD*>(bytes + sizeof(BITMAPINFOHEADER));
  for (int i = 0; i < 256; ++i) colors[i] = Quad(static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i));
  uint8_t* rows = bytes + sizeof(BITMAPINFOHEADER) + table;
  const uint8_t first[4] = {30, 40, 10, 20};  // stored rows: the bottom one first when bottom-up
  const uint8_t topDown[4] = {10, 20, 30, 40};
  // A positive height means that the bottom row is stored first, a negative one that the top row
  // is. Choosing the byte order to match makes both blocks show the same picture.
  const uint8_t* from = height > 0 ? first : topDown;
  rows[0] = from[0];
  rows[1] = from[1];
  // The second row starts at offset 4 and not 2, because bitmap rows are padded to a multiple of 4
  // bytes.
  rows[4] = from[2];
  rows[5] = from[3];
  // The block leaves here unlocked, so tests that look for a lock count of 0 later see just what
  // Attach and Detach did.
  GlobalUnlock(block);
  return block;
}

// Attach takes over the caller's block without copying it, and Detach gives the same handle back
// and leaves the image empty. The live count is taken once the block exists, so it must be
// unchanged after the image is destroyed; a destructor that still freed the block would make it
// one lower.
TEST(VemoAttach, WorksOnTheCallersBlockAndDetachHandsItBack) {
  HGLOBAL block = GreyBlock();
  const size_t live = uao::win::LiveGlobalBlocks();
  {
    Vemo image;
    ASSERT_TRUE(image.Attach(block));
    EXPECT_EQ(image.GetHandle(), block);
    // Locks nest, so this extra lock yields the address of the block the image already uses, and
    // it needs its own unlock to keep the count balanced.
    void* bytes = GlobalLock(block);
    EXPECT_EQ(static_cast<void*>(image.GetBI()), bytes) << "no copy";
    GlobalUnlock(block);
    EXPECT_EQ(image.GetImageType(), 5);
    EXPECT_EQ(Values(image), (Rows{{10, 20}, {30, 40}}));
    ASSERT_TRUE(image.Clear(99));
    // Attaching the block already held must succeed without freeing it as the old block, since the
    // lines below go on using it.
    EXPECT_EQ(image.Attach(block), 1) << "the block held";
    EXPECT_EQ(image.Detach(), block);
    EXPECT_EQ(image.GetBI(), nullptr);
    EXPECT_EQ(image.GetImageType(), -1);
    EXPECT_EQ(image.Detach(), nullptr);
  }
  EXPECT_EQ(uao::win::LiveGlobalBlocks(), live) << "the detached block is not freed";
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u) << "and no longer locked";
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  // The 256 table entries take 1024 bytes, so this is the first stored pixel, and 99 is the value
  // Clear wrote.
  EXPECT_EQ(bytes[sizeof(BITMAPINFOHEADER) + 1024], 99) << "the changes were made in the caller's block";
  GlobalUnlock(block);
  GlobalFree(block);
}

// The stored height is -2, but the image reports 2 and row 0 is the first row in memory. The block
// needs no freeing here because the image owns it after a successful Attach.
TEST(VemoAttach, ReadsTopDownBlocksFromTheTop) {
  HGLOBAL block = GreyBlock(-2);
  Vemo image;
  ASSERT_TRUE(image.Attach(block));
  EXPECT_EQ(image.GetImageHeight(), 2);
  EXPECT_EQ(Values(image), (Rows{{10, 20}, {30, 40}}));
}

// The images own both blocks from Attach on. After the second call the count is one above the
// start and not two, so the first block was freed on replacement; the second goes with the image
// at the end of the scope.
TEST(VemoAttach, TakingAnotherBlockOrDeletingFreesTheOneHeld) {
  const size_t live = uao::win::LiveGlobalBlocks();
  {
    Vemo image;
    ASSERT_TRUE(image.Attach(GreyBlock()));
    ASSERT_TRUE(image.Attach(GreyBlock()));
    EXPECT_EQ(uao::win::LiveGlobalBlocks(), live + 1);
  }
  EXPECT_EQ(uao::win::LiveGlobalBlocks(), live);
}

// A valid 40000 x 1 8-bit block: the codecs take it, the image's side cap does not.
HGLOBAL WideBlock() {
  // The parts are the header, 256 table entries of 4 bytes and one row. As 40000 is a multiple of
  // 4, the row needs no padding, so nothing but the width can be the reason for a refusal.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + 1024 + 40000);
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = 40000;
  h->biHeight = 1;
  h->biPlanes = 1;
  h->biBitCount = 8;
  GlobalUnlock(block);
  return block;
}

// A failed Attach must leave two things alone: the image, which keeps its old pixels, and the
// block, which stays the caller's. The test frees the refused blocks itself, so an Attach that
// freed or kept one would show up here.
TEST(VemoAttach, RefusesBlocksItCannotHoldAndLeavesThemTheCallers) {
  // Starts from a good block and alters its header, so the change made by the case is what causes
  // the refusal. It works for a height of 3 because three rows need 12 bytes and the block has 8
  // after its table.
  auto withHeader = [](void (*change)(BITMAPINFOHEADER&)) {
    HGLOBAL block = GreyBlock();
    change(*static_cast<BITMAPINFOHEADER*>(GlobalLock(block)));
    GlobalUnlock(block);
    return block;
  };
  struct Case {
    HGLOBAL block;
    const char* why;
  };
  const Case cases[] = {
      {withHeader([](BITMAPINFOHEADER& h) {
         h.biCompression = BI_RLE8;
         h.biSizeImage = 8;
       }),
       "run-length data"},
      {withHeader([](BITMAPINFOHEADER& h) { h.biBitCount = 16; }), "16 bits"},
      {withHeader([](BITMAPINFOHEADER& h) { h.biSize = 41; }), "a header of 41 bytes"},
      {withHeader([](BITMAPINFOHEADER& h) { h.biHeight = 3; }), "rows beyond the block"},
      {WideBlock(), "wider than 32768"},
      {GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16), "no header"},
  };
  Vemo image;
  Make(image, 8, {{1, 2}});
  for (const Case& c : cases) {
    EXPECT_EQ(image.Attach(c.block), 0) << c.why;
    EXPECT_EQ(Values(image), (Rows{{1, 2}})) << c.why << ": the image is unchanged";
    // Looking at the header takes a lock, and a refusal has to release it again.
    EXPECT_EQ(GlobalFlags(c.block) & GMEM_LOCKCOUNT, 0u) << c.why;
    // GlobalFree returns null on success and the handle on failure.
    EXPECT_EQ(GlobalFree(c.block), nullptr) << c.why << ": still the caller's to free";
  }
  EXPECT_EQ(image.Attach(nullptr), 0);
}

// The handles differ, and clearing the copy leaves the source's pixels as they were, so the two
// share no memory.
TEST(VemoGenerate, MakesAnIndependentCopy) {
  Vemo source;
  Make(source, 24, {{0x010203, 0x040506}});
  Vemo copy;
  ASSERT_TRUE(copy.GenerateImage(&source, 15, 0, 0));
  EXPECT_NE(copy.GetHandle(), source.GetHandle());
  EXPECT_EQ(Values(copy), Values(source));
  ASSERT_TRUE(copy.Clear(0));
  EXPECT_EQ(Values(source), (Rows{{0x010203, 0x040506}}));
  EXPECT_EQ(copy.GenerateImage(&source, 1, 0, 0), 0) << "parts other than 15";
  Vemo empty;
  EXPECT_EQ(copy.GenerateImage(&empty, 15, 0, 0), 0);
  EXPECT_EQ(copy.GenerateImage(nullptr, 15, 0, 0), 0);
}

TEST(VemoRescale, SamplesTheNearestSourcePixel) {
  // Enlarging 2 x 2 to 4 x 4: x' = (2x + 1) * 2 / 8 picks 0, 0, 1, 1.
  Vemo twoLevel;
  Make(twoLevel, 1, {{0, 1}, {1, 0}});
  Vemo grey;
  // The target's format decides what is written: index 1 of the two-level source is white and
  // arrives as grey level 255, not as 1.
  ASSERT_TRUE(grey.CreateImage(twoLevel.GetBI(), 4, 4, 5, 15, 0, 0));
  ASSERT_TRUE(grey.RescaleImage(&twoLevel, nullptr, 0, 100));
  EXPECT_EQ(Values(grey), (Rows{{0, 0, 255, 255}, {0, 0, 255, 255}, {255, 255, 0, 0}, {255, 255, 0, 0}}));

  // Shrinking 4 to 2: x' = (2x + 1) * 4 / 4 picks 1 and 3.
  Vemo row;
  Make(row, 8, {{10, 20, 30, 40}});
  Vemo half;
  ASSERT_TRUE(half.CreateImage(row.GetBI(), 2, 1, 11, 15, 0, 0));
  ASSERT_TRUE(half.RescaleImage(&row, nullptr, 0, 100));
  EXPECT_EQ(Values(half), (Rows{{20, 40}}));

  // Into two levels through the grey level of each colour.
  Vemo colour;
  Make(colour, 24, {{0xFFFFFF, 0x808080, 0x7F7F7F, 0x0000FF}});
  Vemo mono;
  // The target has the source's size, so columns map to themselves and just the conversion counts:
  // level 128 becomes white and 127 black.
  ASSERT_TRUE(mono.CreateImage(1, 4, 1, 0, nullptr, 0, 0, 15, 0, 0));
  ASSERT_TRUE(mono.RescaleImage(&colour, nullptr, 0, 100));
  EXPECT_EQ(Values(mono), (Rows{{1, 1, 0, 0}})) << "blue has grey level 29";

  EXPECT_EQ(mono.RescaleImage(nullptr, nullptr, 0, 100), 0);
  // An image may be its own source, unlike a null one, which is refused.
  EXPECT_TRUE(mono.RescaleImage(&mono, nullptr, 0, 100));
}

// At equal width the sampling formula gives (2x + 1) * 6 / 12 = x, so the result shows the grey
// conversion alone. The weights for red, green and blue are 77, 150 and 29, and their sum of 256
// keeps white at exactly 255.
TEST(VemoRescale, IntoGreyAtTheSameSizeTakesEachColoursGreyLevel) {
  // Grey levels: white 255, then 128, 127, blue 29, red 77 and green 149.
  Vemo colour;
  Make(colour, 24, {{0xFFFFFF, 0x808080, 0x7F7F7F, 0x0000FF, 0xFF0000, 0x00FF00}});
  Vemo grey;
  ASSERT_TRUE(grey.CreateImage(8, 6, 1, 0, nullptr, 0, 0, 15, 0, 0));
  ASSERT_TRUE(grey.RescaleImage(&colour, nullptr, 0, 100));
  EXPECT_EQ(Values(grey), (Rows{{255, 128, 127, 29, 77, 149}}));
}

// The row is 25 bytes long: 16 of 0xFF, 8 of 0x00 and one of 0xAA. It thus covers long uniform
// stretches as well as a byte in which neighbouring pixels differ.
TEST(VemoRescale, ExpandsTwoLevelRowsOfLongRunsToGrey) {
  // 200 pixels: 128 white, 64 black, then 1 0 repeated; white is 255 and black 0.
  std::vector<uint32_t> values(128, 1);
  values.insert(values.end(), 64, 0);
  for (int i = 0; i < 8; ++i) values.push_back(i % 2 == 0 ? 1 : 0);
  Vemo twoLevel;
  Make(twoLevel, 1, {values});
  Vemo grey;
  ASSERT_TRUE(grey.CreateImage(twoLevel.GetBI(), 200, 1, 5, 15, 0, 0));
  ASSERT_TRUE(grey.RescaleImage(&twoLevel, nullptr, 0, 100));
  std::vector<uint32_t> expected(128, 255);
  expected.insert(expected.end(), 64, 0);
  for (int i = 0; i < 8; ++i) expected.push_back(i % 2 == 0 ? 255 : 0);
  EXPECT_EQ(Values(grey), (Rows{expected}));
}

// The progress callback is a plain function that receives nothing but the percentage, so its
// record has to be global. A test must clear it first, because the number of entries decides when
// the callback stops.
std::vector<int> g_reported;
// Returns 1 to go on and 0 to stop. The percentage is stored before the size is checked, so the
// first call sees size 1 and continues, and the second sees 2 and stops.
int StopAtSecondRow(int percent) {
  g_reported.push_back(percent);
  return g_reported.size() < 2 ? 1 : 0;
}

// Four rows over the range 0 to 100 report 25 and then 50. The stop at 50 makes the call return 0,
// with two rows written and the last two still at the 9 they were cleared to.
TEST(VemoRescale, ReportsProgressAndStopsWhenAsked) {
  Vemo source;
  Make(source, 8, {{1}, {2}, {3}, {4}});
  Vemo target;
  ASSERT_TRUE(target.CreateImage(source.GetBI(), 1, 4, 11, 15, 0, 0));
  ASSERT_TRUE(target.Clear(9));
  g_reported.clear();
  EXPECT_EQ(target.RescaleImage(&source, StopAtSecondRow, 0, 100), 0);
  EXPECT_EQ(g_reported, (std::vector<int>{25, 50}));
  EXPECT_EQ(Values(target), (Rows{{1}, {2}, {9}, {9}})) << "the rows done stay written";
}

// The conversion happens in place: the same object changes its type to 5 and its pixels to grey
// levels, and keeps its resolution. Pixels go through their colour and not their index, as the
// next two images show.
TEST(VemoConvertTo256Gray, TurnsEveryPixelIntoItsGreyLevel) {
  // Red (77 * 255 + 128) / 256 = 77, blue (29 * 255 + 128) / 256 = 29.
  Vemo colour;
  ASSERT_TRUE(colour.CreateImage(24, 2, 1, 0, nullptr, 1000, 2000, 15, 0, 0));
  SetValues(colour, {{0xFF0000, 0x0000FF}});
  ASSERT_TRUE(colour.ConvertTo256Gray(nullptr, 0, 100));
  EXPECT_EQ(colour.GetImageType(), 5);
  EXPECT_EQ(colour.GetDpmX(), 1000u);
  EXPECT_EQ(colour.GetDpmY(), 2000u);
  EXPECT_EQ(Values(colour), (Rows{{77, 29}}));

  Vemo inverted;
  // Index 0 is white in this table, so it has to become 255 and index 1 has to become 0.
  Make(inverted, 1, {{0, 1}}, {kWhiteQ, kBlackQ});
  ASSERT_TRUE(inverted.ConvertTo256Gray(nullptr, 0, 100));
  EXPECT_EQ(Values(inverted), (Rows{{255, 0}}));

  // Two colours in an 8-bit image give type 10. Green becomes (150 * 255 + 128) / 256 = 149, and a
  // colour that is already grey keeps its level, here 100.
  Vemo palette;
  Make(palette, 8, {{0, 1}}, {Quad(0, 255, 0), Quad(100, 100, 100)});
  ASSERT_EQ(palette.GetImageType(), 10);
  ASSERT_TRUE(palette.ConvertTo256Gray(nullptr, 0, 100));
  EXPECT_EQ(Values(palette), (Rows{{149, 100}}));

  Vemo empty;
  EXPECT_EQ(empty.ConvertTo256Gray(nullptr, 0, 100), 0);
}

// With wholeSource set, a null rectangle is passed and rect goes unused. In rect, right and bottom
// are exclusive.
struct CopyCase {
  POINT at;
  bool wholeSource;
  RECT rect;
  Rows expected;
  const char* why;
};

// A source pixel (x, y) lands at (x - left + at.x, y - top + at.y), and what falls outside either
// image is dropped. In the case that begins at -1, pixel (0, 0) lands at 0 + 1 + 1 = 2 both ways,
// so just the last target pixel changes. A copy with nothing left to write still returns 1.
// Differences of extreme coordinates do not fit 32 bits, so the clipping must not compute them in
// that width.
TEST(VemoCopyRect, CopiesThePixelsPresentInBoth) {
  // Source 4 x 3 with value 10 y + x; target 3 x 3 cleared to 238.
  const Rows source = {{0, 1, 2, 3}, {10, 11, 12, 13}, {20, 21, 22, 23}};
  const CopyCase cases[] = {
      {{1, 1}, false, {2, 0, 5, 2}, {{238, 238, 238}, {238, 2, 3}, {238, 12, 13}}, "part cut at the source's edge"},
      {{-1, -1}, true, {}, {{11, 12, 13}, {21, 22, 23}, {238, 238, 238}}, "place above and left of the target"},
      {{0, 0}, false, {1, 1, 2, 2}, {{11, 238, 238}, {238, 238, 238}, {238, 238, 238}}, "one pixel"},
      {{1, 1},
       false,
       {-1, -1, 1, 1},
       {{238, 238, 238}, {238, 238, 238}, {238, 238, 0}},
       "part begun before the source"},
      {{INT_MAX, 0}, true, {}, {{238, 238, 238}, {238, 238, 238}, {238, 238, 238}}, "far outside: nothing"},
      {{0, 0},
       false,
       {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
       {{238, 238, 238}, {238, 238, 238}, {238, 238, 238}},
       "the source's pixels lie far right and below the target's origin"},
      {{INT_MIN, INT_MIN},
       false,
       {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
       {{0, 1, 2}, {10, 11, 12}, {20, 21, 22}},
       "extreme coordinates without overflow"},
  };
  for (const CopyCase& c : cases) {
    Vemo from;
    Make(from, 8, source);
    Vemo to;
    ASSERT_TRUE(to.CreateImage(from.GetBI(), 3, 3, 11, 15, 0, 0));
    ASSERT_TRUE(to.Clear(238));
    // CopyRect takes non-const pointers, so the constant case data is copied into locals first.
    POINT at = c.at;
    RECT rect = c.rect;
    EXPECT_EQ(to.CopyRect(&from, &at, c.wholeSource ? nullptr : &rect, 0), 1) << c.why;
    EXPECT_EQ(Values(to), c.expected) << c.why;
  }
}

TEST(VemoCopyRect, OverlapsWithinOneImageAndConvertsBetweenFormats) {
  Vemo row;
  Make(row, 8, {{1, 2, 3, 4}});
  POINT right{1, 0};
  RECT firstThree{0, 0, 3, 1};
  // Source columns 0 to 2 and target columns 1 to 3 overlap. Copying pixel by pixel from the left
  // would read values already overwritten and give 1, 1, 1, 1.
  ASSERT_TRUE(row.CopyRect(&row, &right, &firstThree, 0));
  EXPECT_EQ(Values(row), (Rows{{1, 1, 2, 3}}));

  Vemo mono;
  Make(mono, 1, {{1, 0}});
  Vemo grey;
  ASSERT_TRUE(grey.CreateImage(8, 2, 1, 0, nullptr, 0, 0, 15, 0, 0));
  // Null for the place and the part means the target's origin and the whole source. The formats
  // differ, so white arrives as 255 and not as index 1.
  ASSERT_TRUE(grey.CopyRect(&mono, nullptr, nullptr, 0));
  EXPECT_EQ(Values(grey), (Rows{{255, 0}}));
}

// Source and target start at different bits of a byte, so the bits must be shifted and the first
// and last bytes only partly replaced. In the first case, columns 3 to 16 go to columns 5 to 18,
// which lie in three target bytes.
TEST(VemoCopyRect, CopiesTwoLevelRowsAtAnyBitOffset) {
  const Rows source = {{1, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 1}};
  const CopyCase cases[] = {
      {{5, 0},
       false,
       {3, 0, 17, 1},
       {{1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1}},
       "moved two bits right, across three bytes"},
      {{0, 0},
       false,
       {9, 0, 20, 1},
       {{0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
       "moved one bit left, up to the source's last pixel"},
      {{16, 0},
       false,
       {8, 0, 16, 1},
       {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0}},
       "one whole byte"},
  };
  for (const CopyCase& c : cases) {
    Vemo from;
    Make(from, 1, source);
    Vemo to;
    // The target starts as all ones, so copied zeros stand out, and so does a neighbouring bit
    // cleared by mistake.
    Make(to, 1, {std::vector<uint32_t>(24, 1)});
    POINT at = c.at;
    RECT rect = c.rect;
    EXPECT_EQ(to.CopyRect(&from, &at, &rect, 0), 1) << c.why;
    EXPECT_EQ(Values(to), c.expected) << c.why;
  }
}

// The left edge 1 lies beyond the right edge 0, which is an error, unlike a rectangle that merely
// lies outside the image. None of the refusals may touch the target.
TEST(VemoCopyRect, RefusesBadArguments) {
  Vemo from;
  Make(from, 8, {{1, 2}});
  Vemo to;
  Make(to, 8, {{5, 6}});
  RECT inverted{1, 0, 0, 1};
  Vemo empty;
  EXPECT_EQ(to.CopyRect(&from, nullptr, &inverted, 0), 0) << "inverted rectangle";
  EXPECT_EQ(to.CopyRect(&from, nullptr, nullptr, 1), 0) << "mode 1";
  EXPECT_EQ(to.CopyRect(nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(to.CopyRect(&empty, nullptr, nullptr, 0), 0);
  EXPECT_EQ(empty.CopyRect(&from, nullptr, nullptr, 0), 0);
  EXPECT_EQ(Values(to), (Rows{{5, 6}}));
}

// Stamp colour (200, 100, 0) over the page through the mask levels 0, 255, 128 and 64:
//   m 0    the stamp
//   m 255  the page (black)
//   m 128  over white: ((200, 100, 0) * 127 + 255 * 128 + 127) / 255 = (228, 178, 128)
//   m 64   over black: ((200, 100, 0) * 191 + 127) / 255 = (150, 75, 0)
constexpr uint32_t kStamp = 0xC86400;
// The columns belong to the page pixels 1, 0, 1, 0 and the mask levels 0, 255, 128, 64, so each of
// the four sums above appears once, from left to right.
const Rows kCombined = {{kStamp, 0x000000, 0xE4B280, 0x964B00}};

// The point at is the page pixel that lies under the stamp's top left corner, not a place on the
// stamp. With wholeStamp set, a null part is passed and the part field goes unused.
struct CombineCase {
  Rows page;  // two-level: 1 white, 0 black
  POINT at;
  bool wholeStamp;
  RECT part;
  Rows mask;
  Rows expected;
  const char* why;
};

// A stamp pixel changes only where part, mask and page all cover it; elsewhere it keeps its own
// colour. Mask and page are read at the stamp's coordinates, not from the corner of the part: a
// part starting at column 1 uses mask level 255 and page pixel 0 there. With the page shifted by
// one, columns 0 to 2 take page pixels 1 to 3, and column 3 runs off the page.
TEST(VemoCombineImage, LaysTheStampOverThePageThroughTheGreyMask) {
  const CombineCase cases[] = {
      {{{1, 0, 1, 0}}, {0, 0}, true, {}, {{0, 255, 128, 64}}, kCombined, "aligned"},
      {{{0, 0, 1, 0, 1, 0}}, {2, 0}, true, {}, {{0, 255, 128, 64}}, kCombined, "page read from (2, 0)"},
      {{{1, 0, 1, 0}},
       {0, 0},
       false,
       {1, 0, 3, 1},
       {{0, 255, 128, 64}},
       {{kStamp, 0x000000, 0xE4B280, kStamp}},
       "only the part"},
      {{{1, 0, 1, 0}}, {0, 0}, true, {}, {{255, 255}}, {{0xFFFFFF, 0x000000, kStamp, kStamp}}, "mask of two pixels"},
      {{{1, 0}}, {0, 0}, true, {}, {{255, 255, 255, 255}}, {{0xFFFFFF, 0x000000, kStamp, kStamp}}, "page of two"},
      {{{1, 0, 1, 0}}, {1, 0}, true, {}, {{255, 255, 255, 255}}, {{0x000000, 0xFFFFFF, 0x000000, kStamp}}, "shifted"},
  };
  for (const CombineCase& c : cases) {
    Vemo stamp;
    Make(stamp, 24, {{kStamp, kStamp, kStamp, kStamp}});
    Vemo page;
    Make(page, 1, c.page);
    Vemo mask;
    Make(mask, 8, c.mask);
    POINT at = c.at;
    RECT part = c.part;
    ASSERT_TRUE(stamp.CombineImage(&page, &mask, &at, c.wholeStamp ? nullptr : &part, nullptr, 0, 100)) << c.why;
    EXPECT_EQ(Values(stamp), c.expected) << c.why;
  }
}

TEST(VemoCombineImage, KeepsIndexedStampsInTheirFormat) {
  // A black two-level stamp over white: level 128 mixes to grey 128 (white), 127 to grey 127.
  Vemo stamp;
  Make(stamp, 1, {{0, 0, 0, 0}});
  Vemo page;
  Make(page, 1, {{1, 1, 1, 1}});
  Vemo mask;
  Make(mask, 8, {{0, 255, 128, 127}});
  // The mix is computed in colours and then brought back to the stamp's own two levels: (0 * 127 +
  // 255 * 128 + 127) / 255 = 128, which counts as white.
  ASSERT_TRUE(stamp.CombineImage(&page, &mask, nullptr, nullptr, nullptr, 0, 100));
  EXPECT_EQ(Values(stamp), (Rows{{0, 1, 1, 0}}));

  // A mask of another type weighs by the grey level of its colours.
  Vemo colourStamp;
  Make(colourStamp, 24, {{kStamp}});
  Vemo colourMask;
  Make(colourMask, 24, {{0xFFFFFF}});
  ASSERT_TRUE(colourStamp.CombineImage(&page, &colourMask, nullptr, nullptr, nullptr, 0, 100));
  // White in the mask has grey level 255, so the page's white replaces the stamp completely. The
  // page is wider than the stamp, and its other pixels are ignored.
  EXPECT_EQ(Values(colourStamp), (Rows{{0xFFFFFF}}));
}

// The stamp is both input and result, so it may not serve as its own background or mask. After all
// the refusals its pixel must still be 7.
TEST(VemoCombineImage, RefusesMissingImagesInvertedPartsAndItself) {
  Vemo stamp;
  Make(stamp, 8, {{7}});
  Vemo page;
  Make(page, 1, {{1}});
  Vemo mask;
  Make(mask, 8, {{255}});
  Vemo empty;
  RECT inverted{1, 1, 0, 0};
  EXPECT_EQ(stamp.CombineImage(nullptr, &mask, nullptr, nullptr, nullptr, 0, 100), 0);
  EXPECT_EQ(stamp.CombineImage(&page, nullptr, nullptr, nullptr, nullptr, 0, 100), 0);
  EXPECT_EQ(stamp.CombineImage(&page, &empty, nullptr, nullptr, nullptr, 0, 100), 0);
  EXPECT_EQ(stamp.CombineImage(&page, &mask, nullptr, &inverted, nullptr, 0, 100), 0);
  EXPECT_EQ(stamp.CombineImage(&stamp, &mask, nullptr, nullptr, nullptr, 0, 100), 0) << "itself as background";
  EXPECT_EQ(stamp.CombineImage(&page, &stamp, nullptr, nullptr, nullptr, 0, 100), 0) << "itself as mask";
  EXPECT_EQ(Values(stamp), (Rows{{7}}));
}

// The composition a masked stamp makes: the page in two levels, the part under the stamp,
// picture and mask brought to the stamp's size, then combined.
TEST(VemoComposition, ShowsThePictureWhereTheMaskIsBlackAndThePageElsewhere) {
  Vemo pageImage;
  Make(pageImage, 8, {{0, 200, 0, 200}, {200, 0, 200, 0}});
  // Columns 1 and 2 of both rows, so the stamp area is 2 x 2.
  RECT rcPos{1, 0, 3, 2};
  const LONG w = rcPos.right - rcPos.left, h = rcPos.bottom - rcPos.top;

  Vemo pageCopy;
  ASSERT_TRUE(pageCopy.GenerateImage(&pageImage, 15, 0, 0));
  Vemo twoLevel;
  ASSERT_TRUE(twoLevel.CreateImage(1, pageCopy.GetImageWidth(), pageCopy.GetImageHeight(), 0, nullptr,
                                   pageCopy.GetDpmX(), pageCopy.GetDpmY(), 15, 0, 0));
  // Level 200 reaches the threshold of 128 and becomes 1, while 0 stays 0. The source is the copy,
  // so the page image itself is not involved.
  ASSERT_TRUE(VEM_UConvertImage(&pageCopy, &twoLevel, 0, 128, 0));
  Vemo background;
  // Format 11 gives the background the two-level format, so the copy below moves pixels without
  // converting colours.
  ASSERT_TRUE(background.CreateImage(twoLevel.GetBI(), w, h, 11, 15, 0, 0));
  POINT origin{0, 0};
  ASSERT_TRUE(background.CopyRect(&twoLevel, &origin, &rcPos, 0));
  EXPECT_EQ(Values(background), (Rows{{1, 0}, {0, 1}}));

  Vemo mask;
  Make(mask, 8, {{0, 255}});
  Vemo scaledMask;
  ASSERT_TRUE(scaledMask.CreateImage(mask.GetBI(), w, h, 11, 15, 0, 0));
  // The single mask row is sampled for both target rows, which makes the left column 0 and the
  // right column 255.
  ASSERT_TRUE(scaledMask.RescaleImage(&mask, nullptr, 0, 100));
  Vemo picture;
  Make(picture, 24, {{0x0A141E}});
  Vemo scaledPicture;
  ASSERT_TRUE(scaledPicture.CreateImage(picture.GetBI(), w, h, 11, 15, 0, 0));
  ASSERT_TRUE(scaledPicture.RescaleImage(&picture, nullptr, 0, 100));

  // The background was already cut to the stamp's area, so it is read from (0, 0) and not from the
  // corner of rcPos. The left column keeps the picture, and the right one shows the page, black
  // above and white below.
  ASSERT_TRUE(scaledPicture.CombineImage(&background, &scaledMask, &origin, nullptr, nullptr, 0, 100));
  EXPECT_EQ(Values(scaledPicture), (Rows{{0x0A141E, 0x000000}, {0x0A141E, 0xFFFFFF}}));
}

// A level equal to the threshold counts as white. The target's table decides which index means
// white, so the same levels give opposite indices when white comes first.
TEST(VemUConvertImage, ThresholdsTheGreyLevel) {
  Vemo grey;
  Make(grey, 8, {{0, 127, 128, 255}});
  Vemo blackFirst;
  ASSERT_TRUE(blackFirst.CreateImage(1, 4, 1, 0, nullptr, 0, 0, 15, 0, 0));
  ASSERT_TRUE(VEM_UConvertImage(&grey, &blackFirst, 0, 128, 0));
  EXPECT_EQ(Values(blackFirst), (Rows{{0, 0, 1, 1}}));

  Vemo whiteFirst;
  Make(whiteFirst, 1, {{0, 0, 0, 0}}, {kWhiteQ, kBlackQ});
  ASSERT_TRUE(VEM_UConvertImage(&grey, &whiteFirst, 0, 128, 0));
  EXPECT_EQ(Values(whiteFirst), (Rows{{1, 1, 0, 0}}));

  // The target is reused without clearing, so the two pixels that were 0 must be rewritten. No
  // level is below 0, hence all are white.
  ASSERT_TRUE(VEM_UConvertImage(&grey, &blackFirst, 0, 0, 0));
  EXPECT_EQ(Values(blackFirst), (Rows{{1, 1, 1, 1}})) << "threshold 0: all white";
}

// Ten pixels fill one byte and two bits of a second, so the row ends inside a byte. Green at 149
// lies above the threshold, red at 77 and blue at 29 below it.
TEST(VemUConvertImage, ThresholdsTheGreyLevelOfColoursAcrossBytes) {
  // Grey levels: red 77, green 149, blue 29, white 255, then 128 and 127.
  Vemo colour;
  Make(colour, 24,
       {{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x7F7F7F, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x0000FF}});
  Vemo twoLevel;
  ASSERT_TRUE(twoLevel.CreateImage(1, 10, 1, 0, nullptr, 0, 0, 15, 0, 0));
  ASSERT_TRUE(VEM_UConvertImage(&colour, &twoLevel, 0, 128, 0));
  EXPECT_EQ(Values(twoLevel), (Rows{{0, 1, 0, 1, 1, 0, 1, 0, 1, 0}}));
}

// The grey and mono images fit together, so the calls that use both fail through the method or the
// threshold alone. The target must match the source in size and have two levels.
TEST(VemUConvertImage, RefusesMismatchedImagesAndArguments) {
  Vemo grey;
  Make(grey, 8, {{0, 255}});
  Vemo narrow;
  ASSERT_TRUE(narrow.CreateImage(1, 1, 1, 0, nullptr, 0, 0, 15, 0, 0));
  Vemo mono;
  ASSERT_TRUE(mono.CreateImage(1, 2, 1, 0, nullptr, 0, 0, 15, 0, 0));
  Vemo notTwoLevel;
  Make(notTwoLevel, 8, {{0, 0}});
  EXPECT_EQ(VEM_UConvertImage(&grey, &narrow, 0, 128, 0), 0) << "size";
  EXPECT_EQ(VEM_UConvertImage(&grey, &notTwoLevel, 0, 128, 0), 0) << "target type";
  EXPECT_EQ(VEM_UConvertImage(&grey, &mono, 1, 128, 0), 0) << "method";
  EXPECT_EQ(VEM_UConvertImage(&grey, &mono, 0, 256, 0), 0) << "threshold";
  EXPECT_EQ(VEM_UConvertImage(nullptr, &mono, 0, 128, 0), 0);
}

// Palette entries follow the colour table, so the grey (10, 10, 10) is found at index 10. The
// count pointer may be null, and a second call returns the same handle, so the caller must not
// delete it. An image without a colour table, or without a block, has no palette.
TEST(VemoPalette, DescribesTheColourTable) {
  Vemo grey;
  ASSERT_TRUE(grey.CreateImage(8, 1, 1, 0, nullptr, 0, 0, 15, 0, 0));
  int count = 0;
  HPALETTE palette = grey.GetPalette(&count);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(count, 256);
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(10, 10, 10)), 10u);
  EXPECT_EQ(grey.GetPalette(nullptr), palette) << "kept while the image holds its block";

  Vemo colour;
  ASSERT_TRUE(colour.CreateImage(24, 1, 1, 0, nullptr, 0, 0, 15, 0, 0));
  EXPECT_EQ(colour.GetPalette(&count), nullptr);
  Vemo empty;
  EXPECT_EQ(empty.GetPalette(nullptr), nullptr);
}

// The cube has six steps of 51 per channel, which makes 6 * 6 * 6 = 216 entries, with blue running
// fastest: the index is 36 r + 6 g + b. Entry 36 is therefore (51, 0, 0), and entry 7 = 6 + 1 is
// (0, 51, 51).
TEST(VemGetStdPalette, IsTheColourCubeOnPaletteScreensOnly) {
  EXPECT_EQ(VEM_GetStdPalette(), nullptr) << "true-colour screen";
  uao::gdi::SetScreenPaletteDevice(true);
  CPalette* palette = VEM_GetStdPalette();
  // The screen setting is shared by the process, so it is put back before the assertion below,
  // which would leave the test on failure.
  uao::gdi::SetScreenPaletteDevice(false);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->GetEntryCount(), 216);
  PALETTEENTRY e[216];
  ASSERT_EQ(palette->GetPaletteEntries(0, 216, e), 216u);
  EXPECT_EQ((std::vector<int>{e[0].peRed, e[0].peGreen, e[0].peBlue}), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ((std::vector<int>{e[36].peRed, e[36].peGreen, e[36].peBlue}), (std::vector<int>{51, 0, 0}));
  EXPECT_EQ((std::vector<int>{e[7].peRed, e[7].peGreen, e[7].peBlue}), (std::vector<int>{0, 51, 51}));
  EXPECT_EQ((std::vector<int>{e[215].peRed, e[215].peGreen, e[215].peBlue}), (std::vector<int>{255, 255, 255}));
  uao::gdi::SetScreenPaletteDevice(true);
  EXPECT_EQ(VEM_GetStdPalette(), palette) << "one object for the process";
  uao::gdi::SetScreenPaletteDevice(false);
}

// Switching undo off succeeds, and switching it on is refused with 0.
TEST(VemoEnableUndo, KeepsNoUndoCopy) {
  Vemo image;
  EXPECT_EQ(image.EnableUndo(0), 1);
  EXPECT_EQ(image.EnableUndo(1), 0);
}

TEST(VemoMemory, ExhaustionRaisesTheMemoryException) {
  Vemo image;
  uao::win::FailGlobalAllocationAfter(1);
  // Running out of memory raises an exception, unlike bad arguments, which return 0.
  EXPECT_THROW(image.CreateImage(8, 4, 4, 0, nullptr, 0, 0, 15, 0, 0), CMemoryException);
  // The failure setting outlasts the call, so it is reset for later tests. EXPECT_THROW does not
  // end the test when it fails, so this line is still reached.
  uao::win::FailGlobalAllocationAfter(0);
  EXPECT_EQ(image.GetImageType(), -1);
}

}  // namespace
