// The two bitmap stamps: pictures owned, copied, stored and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "annotations/bmp_stamp.h"
#include "annotations/masked_stamp.h"
#include "platform/afx/exceptions.h"
#include "platform/win/global_memory.h"
#include "tests/annotations/record_bytes.h"

namespace {

using uao::annotations::testing::ArString;
using uao::annotations::testing::Bytes;
using uao::annotations::testing::Cat;
using uao::annotations::testing::ExpectEveryCutRaisesEndOfFile;
using uao::annotations::testing::Hex;
using uao::annotations::testing::Load;
using uao::annotations::testing::Store;
using uao::annotations::testing::U32;

// A packed DIB of 2 x 1 pixels at 24 bits: the 40-byte header, then one row of 6 bytes
// padded to 8.
const Bytes kDib =
    Hex("28 00 00 00  02 00 00 00  01 00 00 00  01 00  18 00  00 00 00 00  00 00 00 00"
        " 00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00"
        " 11 22 33 44 55 66 00 00");
// The same as an archived picture: its length (62), the BMP file header ("BM", file size 62,
// two reserved words, pixels at 14 + 40 = 54), then the DIB.
const Bytes kArchivedDib = Cat({Hex("3e 00 00 00  42 4d 3e 00 00 00 00 00 00 00 36 00 00 00"), kDib});
// A second picture, 1 x 1 at 8 bits with a two-colour table: header, 2 x 4 table bytes, a
// row of 1 byte padded to 4; archived with pixels at 14 + 40 + 8 = 62 and 14 + 52 = 66 bytes.
const Bytes kMaskDib =
    Hex("28 00 00 00  01 00 00 00  01 00 00 00  01 00  08 00  00 00 00 00  00 00 00 00"
        " 00 00 00 00  00 00 00 00  02 00 00 00  00 00 00 00"
        " 00 00 00 00  ff ff ff 00"
        " 01 00 00 00");
const Bytes kArchivedMask = Cat({Hex("42 00 00 00  42 4d 42 00 00 00 00 00 00 00 3e 00 00 00"), kMaskDib});

// A stamp at (0, 0, 0, 0) with pen width 2, red, text colour 0.
const Bytes kStampBase = Hex("ff 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  02 00 00 00  00 00 00 00");

// Makes a movable block holding exactly these bytes. The tests put it into a stamp, which then has
// to free it. It uses up an allocation itself, so call it before arming an allocation failure.
HGLOBAL Block(const Bytes& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Copies the whole block, GlobalSize bytes long, so a comparison also covers the length. The block
// stays with its owner.
Bytes BlockBytes(HGLOBAL block) {
  const auto* p = static_cast<const BYTE*>(GlobalLock(block));
  Bytes out(p, p + GlobalSize(block));
  GlobalUnlock(block);
  return out;
}

// Checks each test for leaked or doubly freed blocks by comparing the live count before and after.
// The stamps are locals of the test body, so they are already destroyed when TearDown counts.
class BmpStampTest : public ::testing::Test {
 protected:
  void SetUp() override { live_ = uao::win::LiveGlobalBlocks(); }
  void TearDown() override {
    // Disarms a failure that a test left pending, so it cannot strike in the next one.
    uao::win::FailGlobalAllocationAfter(0);
    EXPECT_EQ(uao::win::LiveGlobalBlocks(), live_) << "blocks leaked";
  }
  size_t live_ = 0;
};

TEST_F(BmpStampTest, Defaults) {
  CUAOBmpStamp plain;
  EXPECT_EQ(plain.iType, 7);
  EXPECT_EQ(plain.hDib, nullptr);
  EXPECT_EQ(plain.bShowPlaceholder, 1);
  EXPECT_EQ(plain.rcPos.left, 0);
  EXPECT_EQ(plain.rcPos.bottom, 0);
  EXPECT_TRUE(plain.strFileName.IsEmpty());
  CUAOBmpStampWithMask masked;
  EXPECT_EQ(masked.iType, 10);
  EXPECT_EQ(masked.hImage, nullptr);
  EXPECT_EQ(masked.hMask, nullptr);
  EXPECT_EQ(masked.bShowPlaceholder, 1);
  EXPECT_EQ(masked.rcPos.right, 0);
  for (int code = 1000; code <= 1006; ++code) {
    EXPECT_EQ(plain.AskCapability(code), 0);
    EXPECT_EQ(masked.AskCapability(code), 0);
  }
  // The masked stamp is a class of its own at run time, so code that looks for CUAOBmpStamp does
  // not find it.
  EXPECT_FALSE(masked.IsKindOf(RUNTIME_CLASS(CUAOBmpStamp)));
}

TEST_F(BmpStampTest, FileConstructorTakesThePictureAndItsSize) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  // The process id keeps test runs that share the temporary directory from using the same file.
  const std::string path = (dir / ("uao_stamp_" + std::to_string(::getpid()) + ".bmp")).string();
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Skips the 4-byte length, which belongs to the archive form only. The remaining 62 bytes are
    // a complete BMP file.
    std::fwrite(kArchivedDib.data() + 4, 1, kArchivedDib.size() - 4, f);
    std::fclose(f);
  }
  CString name(path.c_str());
  {
    // The rectangle comes from the picture's header: 2 x 1 pixels placed at the origin give right
    // 2 and bottom 1.
    CUAOBmpStamp plain(name);
    ASSERT_NE(plain.hDib, nullptr);
    EXPECT_EQ(plain.rcPos.right, 2);
    EXPECT_EQ(plain.rcPos.bottom, 1);
    EXPECT_EQ(plain.strFileName, path.c_str());
    EXPECT_EQ(plain.iType, 7);
    CUAOBmpStampWithMask masked(name);
    ASSERT_NE(masked.hImage, nullptr);
    EXPECT_EQ(masked.hMask, nullptr);
    EXPECT_EQ(masked.rcPos.right, 2);
    EXPECT_EQ(masked.iType, 10);
  }
  std::filesystem::remove(path);

  // The file was removed just above, so the same name now leads nowhere. The constructors raise
  // nothing and leave an empty rectangle instead.
  CUAOBmpStamp missing(name);
  EXPECT_EQ(missing.hDib, nullptr);
  EXPECT_EQ(missing.rcPos.left, 0);
  EXPECT_EQ(missing.rcPos.right, 0);
  EXPECT_EQ(missing.rcPos.bottom, 0);
  CUAOBmpStampWithMask maskedMissing(name);
  EXPECT_EQ(maskedMissing.rcPos.right, 0);
}

TEST_F(BmpStampTest, PlainRecordWithAndWithoutPicture) {
  CUAOBmpStamp stamp;
  stamp.strFileName = "a.bmp";
  stamp.strName = "n";
  // Without a picture the flag 0 is followed directly by the two strings, the file name before the
  // name.
  EXPECT_EQ(Store(stamp), Cat({kStampBase, U32(0), ArString("a.bmp"), ArString("n")}));

  stamp.hDib = Block(kDib);
  const Bytes record = Cat({kStampBase, U32(1), kArchivedDib, ArString("a.bmp"), ArString("n")});
  EXPECT_EQ(Store(stamp), record);

  CUAOBmpStamp loaded;
  // Gives the target a picture of its own first. Loading has to free that block when it replaces
  // it, or the live count in TearDown would be off.
  loaded.hDib = Block(kMaskDib);
  EXPECT_EQ(Load(loaded, record), 0u);
  ASSERT_NE(loaded.hDib, nullptr);
  EXPECT_EQ(BlockBytes(loaded.hDib), kDib);
  EXPECT_EQ(loaded.strFileName, "a.bmp");
  EXPECT_EQ(loaded.strName, "n");
  EXPECT_EQ(loaded.iType, 7);

  // A record without picture leaves none behind.
  EXPECT_EQ(Load(loaded, Cat({kStampBase, U32(0), ArString(""), ArString("")})), 0u);
  EXPECT_EQ(loaded.hDib, nullptr);
  ExpectEveryCutRaisesEndOfFile([] { return std::make_unique<CUAOBmpStamp>(); }, record);
}

TEST_F(BmpStampTest, PlainStampSkipsAPictureItCannotRead) {
  // The flag promises a picture; its 4 bytes are not one. The strings are read after them.
  CUAOBmpStamp loaded;
  // The result of 1 is the trailing byte 99. It shows that reading went past exactly the 4 bytes
  // the length announced, so both strings were found in their places.
  EXPECT_EQ(
      Load(loaded, Cat({kStampBase, U32(1), U32(4), Hex("61 62 63 64"), ArString("f"), ArString("g"), Hex("99")})), 1u);
  EXPECT_EQ(loaded.hDib, nullptr);
  EXPECT_EQ(loaded.strFileName, "f");
  EXPECT_EQ(loaded.strName, "g");
}

TEST_F(BmpStampTest, InvalidBlockIsStoredAsNoPicture) {
  CUAOBmpStamp stamp;
  // Twelve bytes cannot hold a 40-byte header. The block of 40 bytes further down is long enough,
  // but its size field reads 0x7F7F7F7F. Both are written as flag 0 with no picture data behind
  // it.
  stamp.hDib = Block(Bytes(12, 0));
  EXPECT_EQ(Store(stamp), Cat({kStampBase, U32(0), ArString(""), ArString("")}));
  CUAOBmpStampWithMask masked;
  masked.hMask = Block(Bytes(40, 0x7F));
  EXPECT_EQ(Store(masked), Cat({kStampBase, U32(0), ArString(""), ArString(""), U32(0)}));
}

TEST_F(BmpStampTest, MaskedRecordCarriesTheMaskLast) {
  CUAOBmpStampWithMask stamp;
  stamp.strFileName = "p.png";
  stamp.strName = "stamp";
  stamp.hImage = Block(kDib);
  stamp.hMask = Block(kMaskDib);
  const Bytes record =
      Cat({kStampBase, U32(1), kArchivedDib, ArString("p.png"), ArString("stamp"), U32(1), kArchivedMask});
  EXPECT_EQ(Store(stamp), record);

  CUAOBmpStampWithMask loaded;
  EXPECT_EQ(Load(loaded, record), 0u);
  ASSERT_NE(loaded.hImage, nullptr);
  ASSERT_NE(loaded.hMask, nullptr);
  EXPECT_EQ(BlockBytes(loaded.hImage), kDib);
  EXPECT_EQ(BlockBytes(loaded.hMask), kMaskDib);
  EXPECT_EQ(loaded.strName, "stamp");
  // Equality covers the fields only, which is why the two blocks are compared byte for byte above.
  EXPECT_EQ(loaded == stamp, 1);

  // Up to the mask, a cut record raises end-of-file.
  const Bytes upToMask(record.begin(), record.end() - static_cast<std::ptrdiff_t>(kArchivedMask.size()));
  // This prefix still ends with the mask's flag, because only the mask's length and data were
  // taken off. Every shorter cut therefore hits the flag or something before it.
  ExpectEveryCutRaisesEndOfFile([] { return std::make_unique<CUAOBmpStampWithMask>(); }, upToMask);
  // A mask cut short cannot be read, which leaves the stamp without one.
  CUAOBmpStampWithMask cut;
  // Drops the last 3 bytes of the mask's only row, while its length still announces all 66. The
  // load ends normally and keeps the picture it has already read.
  EXPECT_EQ(Load(cut, Bytes(record.begin(), record.end() - 3)), 0u);
  EXPECT_NE(cut.hImage, nullptr);
  EXPECT_EQ(cut.hMask, nullptr);
}

TEST_F(BmpStampTest, MaskedStampWithoutMaskEndsWithFlagZero) {
  CUAOBmpStampWithMask stamp;
  stamp.hImage = Block(kDib);
  // The second flag is written even when there is no mask, so a record of this kind has it in
  // either case.
  EXPECT_EQ(Store(stamp), Cat({kStampBase, U32(1), kArchivedDib, ArString(""), ArString(""), U32(0)}));
}

TEST_F(BmpStampTest, MaskWithoutPictureIsReadAndStoredAgain) {
  const Bytes record = Cat({kStampBase, U32(0), ArString("x"), ArString("y"), U32(1), kArchivedMask});
  CUAOBmpStampWithMask loaded;
  EXPECT_EQ(Load(loaded, record), 0u);
  EXPECT_EQ(loaded.hImage, nullptr);
  ASSERT_NE(loaded.hMask, nullptr);
  // Picture and mask have separate flags, so a mask alone survives reading and storing unchanged.
  EXPECT_EQ(Store(loaded), record);
}

TEST_F(BmpStampTest, MaskedPictureThatIsNotOneRaisesBeforeTheStrings) {
  CUAOBmpStampWithMask loaded;
  // The stamp starts with a mask to show that a failed load does not keep old contents: both
  // handles are null after the exception.
  loaded.hMask = Block(kMaskDib);
  try {
    // The plain stamp skips these same 4 bytes and carries on, but here they end the load. The
    // strings behind them are never read, so strFileName stays empty.
    Load(loaded, Cat({kStampBase, U32(1), U32(4), Hex("61 62 63 64"), ArString("f"), ArString("g"), U32(0)}));
    ADD_FAILURE() << "no exception";
  } catch (const CArchiveException& e) {
    // The cause is endOfFile although more bytes follow. The m_strFileName checked next belongs to
    // the exception, not to the stamp.
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    EXPECT_TRUE(e.m_strFileName.IsEmpty());
  }
  EXPECT_EQ(loaded.hImage, nullptr);
  EXPECT_EQ(loaded.hMask, nullptr);
  EXPECT_TRUE(loaded.strFileName.IsEmpty());

  // An unreadable mask is no error.
  CUAOBmpStampWithMask maskless;
  EXPECT_EQ(Load(maskless, Cat({kStampBase, U32(0), ArString(""), ArString(""), U32(1), U32(2), Hex("00 00")})), 0u);
  EXPECT_EQ(maskless.hMask, nullptr);
}

TEST_F(BmpStampTest, CopiesOwnTheirPictures) {
  // Lives on the heap so that it can be deleted before the copies are read. A copy that merely
  // shared the handle would then point to a freed block.
  CUAOBmpStamp* src = new CUAOBmpStamp;
  src->hDib = Block(kDib);
  src->strTemp = "temp";
  src->strFileName = "f";
  src->strName = "n";
  src->bShowPlaceholder = 0;
  src->rcPos = {1, 2, 3, 4};

  CUAOBmpStamp copy(*src);
  // The copy constructor takes strTemp and the placeholder switch along but leaves the kind at 0,
  // not 7.
  EXPECT_EQ(copy.iType, 0);
  EXPECT_EQ(copy.strTemp, "temp");
  EXPECT_EQ(copy.bShowPlaceholder, 0);
  EXPECT_NE(copy.hDib, src->hDib);

  CUAOBmpStamp assigned;
  assigned.strTemp = "mine";
  assigned.hDib = Block(kMaskDib);
  // Assignment differs from copy construction: the target keeps its kind 7 and its own placeholder
  // switch, and strTemp ends up empty, holding neither "mine" nor "temp".
  assigned = *src;
  EXPECT_EQ(assigned.iType, 7);
  EXPECT_TRUE(assigned.strTemp.IsEmpty());
  EXPECT_EQ(assigned.bShowPlaceholder, 1);
  EXPECT_EQ(assigned.strFileName, "f");
  EXPECT_EQ(assigned.rcPos.right, 3);
  EXPECT_NE(assigned.hDib, src->hDib);
  EXPECT_EQ(assigned == *src, 1);

  delete src;
  EXPECT_EQ(BlockBytes(copy.hDib), kDib);
  EXPECT_EQ(BlockBytes(assigned.hDib), kDib);

  // Self-assignment keeps the picture.
  CUAOBmpStamp& alias = assigned;
  // Freeing the old block before copying the source would destroy the picture here, as both sides
  // are the same object.
  assigned = alias;
  ASSERT_NE(assigned.hDib, nullptr);
  EXPECT_EQ(BlockBytes(assigned.hDib), kDib);

  CUAOBmpStamp none;
  // Assigning a stamp without a picture clears the target's handle, and the old block has to be
  // freed.
  assigned = none;
  EXPECT_EQ(assigned.hDib, nullptr);
}

TEST_F(BmpStampTest, MaskedCopiesOwnBothBlocks) {
  auto* src = new CUAOBmpStampWithMask;
  src->hImage = Block(kDib);
  src->hMask = Block(kMaskDib);
  CUAOBmpStampWithMask copy(*src);
  CUAOBmpStampWithMask assigned;
  // Set to 0 while the source has 1, so the check after the assignment shows that the masked stamp
  // keeps its own switch as well.
  assigned.bShowPlaceholder = 0;
  assigned = *src;
  EXPECT_EQ(assigned.bShowPlaceholder, 0);
  EXPECT_EQ(copy.iType, 0);
  EXPECT_EQ(assigned.iType, 10);
  delete src;
  EXPECT_EQ(BlockBytes(copy.hImage), kDib);
  EXPECT_EQ(BlockBytes(copy.hMask), kMaskDib);
  EXPECT_EQ(BlockBytes(assigned.hImage), kDib);
  EXPECT_EQ(BlockBytes(assigned.hMask), kMaskDib);

  CUAOBmpStampWithMask& alias = assigned;
  assigned = alias;
  EXPECT_EQ(BlockBytes(assigned.hImage), kDib);
  EXPECT_EQ(BlockBytes(assigned.hMask), kMaskDib);
}

TEST_F(BmpStampTest, ComparisonIgnoresThePictures) {
  CUAOBmpStampWithMask a;
  CUAOBmpStampWithMask b;
  a.strFileName = b.strFileName = "same";
  // One stamp has only a picture and the other only a mask, yet they compare equal. The differing
  // name below is what separates them.
  a.hImage = Block(kDib);
  b.hMask = Block(kMaskDib);
  EXPECT_EQ(a == b, 1);
  b.strName = "other";
  EXPECT_EQ(a == b, 0);

  CUAOBmpStamp c;
  CUAOBmpStamp d;
  c.hDib = Block(kDib);
  // strTemp takes no part in the comparison either; the file name does.
  c.strTemp = "ignored";
  EXPECT_EQ(c == d, 1);
  d.strFileName = "x";
  EXPECT_EQ(c == d, 0);
}

TEST_F(BmpStampTest, FailedCopyRaisesMemoryExceptionAndLeavesTheTarget) {
  CUAOBmpStampWithMask src;
  src.hImage = Block(kDib);
  src.hMask = Block(kMaskDib);
  src.strFileName = "new";
  CUAOBmpStampWithMask target;
  target.strFileName = "old";
  target.hImage = Block(kMaskDib);
  // The first copy succeeds, the second fails.
  uao::win::FailGlobalAllocationAfter(2);
  // Both blocks have to be copied before the target changes, since its old name and picture must
  // survive. The first copy, already made when the second fails, must be freed again, which the
  // count in TearDown checks.
  EXPECT_THROW(target = src, CMemoryException);
  uao::win::FailGlobalAllocationAfter(0);
  EXPECT_EQ(target.strFileName, "old");
  EXPECT_EQ(BlockBytes(target.hImage), kMaskDib);
  EXPECT_EQ(target.hMask, nullptr);

  uao::win::FailGlobalAllocationAfter(1);
  // The very first allocation fails here. An object whose constructor throws is never destroyed,
  // so the constructor has to leave nothing behind.
  EXPECT_THROW(CUAOBmpStampWithMask copy(src), CMemoryException);
  CUAOBmpStamp plain;
  // Needs a working allocation, so it comes after the armed failure has been spent by the throw
  // above and before the next one is armed.
  plain.hDib = Block(kDib);
  uao::win::FailGlobalAllocationAfter(1);
  EXPECT_THROW(CUAOBmpStamp plainCopy(plain), CMemoryException);
}

}  // namespace
