/*
 * Tests how a stamp made of a picture and a mask is composed with the page beneath it, drawn to a
 * device context, and replaced by a plain picture or a placeholder when parts are absent. The main
 * test composes the same inputs twice, through ComposeStamp and through the slower
 * ComposeWholePage, and counts differing pixels. Smaller tests use hand-made pixels whose outcome
 * can be worked out on paper. Pictures and masks travel as global memory blocks: a Vemo that
 * attaches to a stamp's block borrows it and must detach before it is destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "annotations/masked_stamp.h"
#include "annotations/stamp_composition.h"
#include "host_bindings/image.h"
#include "host_bindings/support.h"
#include "platform/afx/geometry.h"
#include "platform/win/global_memory.h"
#include "tests/annotations/mask_pixels.h"
#include "tests/annotations/page_dc.h"
#include "tests/annotations/run_length_picture.h"

namespace {

using uao::annotations::ComposeStamp;
using uao::annotations::testing::ColourAt;
using uao::annotations::testing::PageDC;
using uao::annotations::testing::PixelValue;
using uao::annotations::testing::RunLengthPicture;
using uao::annotations::testing::SetPixelValue;

// In dots per metre: 300 / 0.0254 = 11811.02, rounded down.
constexpr DWORD kDpm = 11811;  // 300 dpi

// A deterministic spread of pixel values.
DWORD Scatter(int x, int y, DWORD modulus) {
  // For example x = 1, y = 1 gives 7919 + 104729 + 31 = 112679, which is 7 modulo 16. With modulus
  // 2 the result is 0 just where x and y are both even, so two-level images come out mostly ones.
  return static_cast<DWORD>((x * 7919 + y * 104729 + x * y * 31) % modulus);
}

// An empty table is passed as a count of 0 and a null pointer. The check is an EXPECT because
// ASSERT cannot be used in a function that returns a value, so a failed creation is reported and
// the image is still returned.
std::unique_ptr<Vemo> Image(int bits, int width, int height, std::vector<RGBQUAD> table = {}) {
  auto image = std::make_unique<Vemo>();
  EXPECT_TRUE(image->CreateImage(bits, width, height, static_cast<int>(table.size()),
                                 table.empty() ? nullptr : table.data(), kDpm, kDpm, 15, 0, 0));
  return image;
}

// Fills every pixel with scattered values: indices below the table size, or colours; in runs
// of `run` pixels, which start at a different column on each row.
void Scatter(Vemo& image, DWORD salt, int run = 1) {
  const int bits = image.GetBI()->bmiHeader.biBitCount;
  const DWORD modulus = bits <= 8 ? 1u << bits : 0x1000000;
  for (int y = 0; y < image.GetImageHeight(); ++y) {
    // With a run of 9 and no salt, the first argument steps from 0 to 1 at column 9 on row 0 but
    // at column 8 on row 1. This diagonal shift makes runs begin at varied columns, including
    // inside a packed byte.
    for (int x = 0; x < image.GetImageWidth(); ++x)
      SetPixelValue(image, x, y, Scatter((x + y) / run + static_cast<int>(salt), y, modulus));
  }
}

// The image gives up its block before it is destroyed, so the caller becomes responsible for the
// handle.
HGLOBAL BlockOf(std::unique_ptr<Vemo> image) { return image->Detach(); }

// Pages of every image type, their pixels in runs of `run`.
std::unique_ptr<Vemo> PageOfType(int type, int run = 1) {
  std::vector<RGBQUAD> colours;
  colours.reserve(256);
  for (int i = 0; i < 256; ++i) {
    // RGBQUAD lists blue, green, red, and the casts wrap at 256: entry 10 is blue 370 - 256 = 114,
    // green 245, red 110. The entries are therefore no grey ramp, and using an index as a level
    // would give wrong pixels.
    colours.push_back({static_cast<BYTE>(i * 37), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 11), 0});
  }
  std::unique_ptr<Vemo> page;
  switch (type) {
    case 0:
      page = Image(1, 37, 23);
      break;
    case 2:
      // In blue, green, red order these are red for index 0 and cyan for index 1.
      page = Image(1, 37, 23, {{0, 0, 255, 0}, {255, 255, 0, 0}});
      break;
    case 3:
      page = Image(4, 37, 23, std::vector<RGBQUAD>(colours.begin(), colours.begin() + 16));
      break;
    case 4:
      page = Image(4, 37, 23);
      break;
    case 5:
      page = Image(8, 37, 23);
      break;
    case 10:
      page = Image(8, 37, 23, colours);
      break;
    default:
      page = Image(type, 37, 23);
      break;
  }
  // The type follows from the depth and the table given, so this confirms that the page really
  // exercises the case asked for.
  EXPECT_EQ(page->GetImageType(), type);
  Scatter(*page, 3, run);
  return page;
}

// The composition done the straightforward way: the whole page copied, made grey when it is
// a palette page, and brought to two levels before the part under the stamp is taken.
std::unique_ptr<Vemo> ComposeWholePage(HGLOBAL picture, HGLOBAL mask, Vemo& page, RECT at) {
  CRect pos(at);
  // One placement has its corners swapped; without this its width and height would be negative in
  // the steps below.
  pos.NormalizeRect();
  Vemo pictureHolder;
  Vemo maskHolder;
  EXPECT_TRUE(pictureHolder.Attach(picture));
  EXPECT_TRUE(maskHolder.Attach(mask));
  auto composed = std::make_unique<Vemo>();
  auto grey = std::make_unique<Vemo>();
  composed->GenerateImage(&pictureHolder, 15, 0, 0);
  grey->GenerateImage(&maskHolder, 15, 0, 0);
  // The fixture's mask is two-level, while combining here works with a grey mask.
  if (grey->GetImageType() != 5) grey->ConvertTo256Gray(nullptr, 0, 100);
  Vemo copy;
  copy.GenerateImage(&page, 15, 0, 0);
  if (copy.GetImageType() == 10) copy.ConvertTo256Gray(nullptr, 0, 100);
  Vemo twoLevel;
  twoLevel.CreateImage(1, copy.GetImageWidth(), copy.GetImageHeight(), 0, nullptr, copy.GetDpmX(), copy.GetDpmY(), 15,
                       0, 0);
  VEM_UConvertImage(&copy, &twoLevel, 0, 128, 0);
  Vemo background;
  background.CreateImage(twoLevel.GetBI(), pos.Width(), pos.Height(), 11, 15, 0, 0);
  const CRect whole(0, 0, page.GetImageWidth(), page.GetImageHeight());
  CRect covered;
  // Only the overlap can be copied, and it must land at its place within the stamp. A stamp at -6,
  // -3, 14, 9 is 20 x 12; it covers the page from 0, 0 to 14, 9, which goes to offset 6, 3 of the
  // background.
  if (covered.IntersectRect(&pos, &whole)) {
    POINT offset{covered.left - pos.left, covered.top - pos.top};
    background.CopyRect(&twoLevel, &offset, &covered, 0);
  }
  // Pointers to the owners, so that a resized image can replace the original in place. A stamp
  // placed at its own size skips the rescaling altogether.
  for (auto* image : {&grey, &composed}) {
    if ((*image)->GetImageWidth() == pos.Width() && (*image)->GetImageHeight() == pos.Height()) continue;
    auto sized = std::make_unique<Vemo>();
    sized->CreateImage((*image)->GetBI(), pos.Width(), pos.Height(), 11, 15, 0, 0);
    sized->RescaleImage(image->get(), nullptr, 0, 100);
    *image = std::move(sized);
  }
  POINT origin{0, 0};
  composed->CombineImage(&background, grey.get(), &origin, nullptr, nullptr, 0, 100);
  // The blocks still belong to the caller, who passes them in again for the next page, so both
  // holders let go before they are destroyed.
  pictureHolder.Detach();
  maskHolder.Detach();
  return composed;
}

// Returns a copy, which stays valid for comparison after the block is unlocked and the stamp
// drawn.
std::vector<BYTE> Bytes(HGLOBAL block) {
  const auto* p = static_cast<const BYTE*>(GlobalLock(block));
  std::vector<BYTE> bytes(p, p + GlobalSize(block));
  GlobalUnlock(block);
  return bytes;
}

// Gives a test a fresh stamp with a 10 x 7 colour picture and a two-level mask of the same size.
// Googletest builds a new fixture object for each test, so one test may replace the blocks without
// affecting the next.
class MaskedStampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto picture = Image(24, 10, 7);
    Scatter(*picture, 5);
    auto mask = Image(1, 10, 7);  // two-level: made grey before it is used
    Scatter(*mask, 11);
    stamp_.hImage = BlockOf(std::move(picture));
    stamp_.hMask = BlockOf(std::move(mask));
  }

  CUAOBmpStampWithMask stamp_;
};

TEST_F(MaskedStampTest, ConvertingOnlyTheCoveredPartGivesTheSamePixels) {
  // On the 37 x 23 page the first lies inside, the next two hang over the top left and bottom
  // right corners, the fourth is the first with its corners swapped, and the last is the stamp's
  // own 10 x 7, where nothing is stretched.
  const RECT placements[] = {{5, 4, 25, 19}, {-6, -3, 14, 9}, {30, 15, 50, 35}, {25, 19, 5, 4}, {0, 0, 10, 7}};
  // The fixture's two-level mask, a grey one of every level, which mixes picture and page,
  // and one whose rows show the page over runs of up to twelve pixels once stretched.
  auto levels = Image(8, 10, 7);
  Scatter(*levels, 13);
  const HGLOBAL greyMask = BlockOf(std::move(levels));
  auto runs = Image(8, 10, 7);
  // Row 0 holds 0 in column 0, 255 in columns 1 to 6, 128 in column 7 and 255 in the last two.
  // Stretched to a width of 20, the six columns become the run of twelve.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 10; ++x) SetPixelValue(*runs, x, y, x == y ? 0 : x == 7 ? 128 : 255);
  const HGLOBAL runMask = BlockOf(std::move(runs));
  // Three masks, eight page types, two run lengths and five placements: 240 compositions are
  // compared.
  for (HGLOBAL mask : {stamp_.hMask, greyMask, runMask})
    for (int type : {0, 2, 3, 4, 5, 10, 24, 32})
      for (int run : {1, 9}) {
        auto page = PageOfType(type, run);
        for (const RECT& at : placements) {
          std::unique_ptr<Vemo> cropped = ComposeStamp(stamp_.hImage, mask, page.get(), at);
          std::unique_ptr<Vemo> whole = ComposeWholePage(stamp_.hImage, mask, *page, at);
          ASSERT_NE(cropped, nullptr) << type;
          ASSERT_EQ(cropped->GetImageWidth(), whole->GetImageWidth());
          ASSERT_EQ(cropped->GetImageHeight(), whole->GetImageHeight());
          // Counting first gives one message per combination instead of one per pixel. The sizes
          // were asserted equal above, so both images can be read at the same coordinates.
          int differing = 0;
          for (int y = 0; y < whole->GetImageHeight(); ++y) {
            for (int x = 0; x < whole->GetImageWidth(); ++x)
              differing += PixelValue(*cropped, x, y) != PixelValue(*whole, x, y);
          }
          EXPECT_EQ(differing, 0) << "page type " << type << " at " << at.left << "," << at.top << " runs of " << run;
        }
      }
  // These two masks were passed to ComposeStamp directly and not given to the stamp, so the test
  // frees them itself.
  GlobalFree(greyMask);
  GlobalFree(runMask);
}

TEST_F(MaskedStampTest, TheMaskChoosesBetweenPictureAndPageContent) {
  // Mask black: the picture; mask white: the page in two levels (dark red is below the
  // threshold, so black).
  auto page = Image(24, 20, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) SetPixelValue(*page, x, y, x < 10 ? RGB(128, 0, 0) : RGB(255, 255, 255));
  }
  auto picture = Image(24, 4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) SetPixelValue(*picture, x, y, RGB(0, 0, 255));
  }
  auto mask = Image(8, 4, 2);
  for (int x = 0; x < 4; ++x) {
    SetPixelValue(*mask, x, 0, 0);    // top row shows the picture
    SetPixelValue(*mask, x, 1, 255);  // bottom row the page
  }
  CUAOBmpStampWithMask stamp;
  stamp.hImage = BlockOf(std::move(picture));
  stamp.hMask = BlockOf(std::move(mask));
  // At 4 x 2 the rectangle matches the picture, so no rescaling blurs the expected values.
  stamp.rcPos = {8, 3, 12, 5};  // straddles the dark and the white half
  std::unique_ptr<Vemo> composed(stamp.DrawToMask(0, page.get()));
  ASSERT_NE(composed, nullptr);
  ASSERT_EQ(composed->GetImageWidth(), 4);
  ASSERT_EQ(composed->GetImageHeight(), 2);
  // Columns 0 and 1 of the result lie over page columns 8 and 9, which are dark; columns 2 and 3
  // lie over 10 and 11, which are white.
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(PixelValue(*composed, x, 0), RGB(0, 0, 255)) << x;
    EXPECT_EQ(PixelValue(*composed, x, 1), x < 2 ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x;
  }
}

TEST_F(MaskedStampTest, DrawToMaskRescalesToTheRectangleAndLeavesTheBlocksAlone) {
  auto page = PageOfType(24);
  // Both snapshots must be taken before DrawToMask, since they are the reference for unchanged
  // blocks.
  const std::vector<BYTE> picture = Bytes(stamp_.hImage);
  const std::vector<BYTE> mask = Bytes(stamp_.hMask);
  stamp_.rcPos = {0, 0, 200, 100};
  std::unique_ptr<Vemo> composed(stamp_.DrawToMask(0, page.get()));
  ASSERT_NE(composed, nullptr);
  EXPECT_EQ(composed->GetImageWidth(), 200);
  EXPECT_EQ(composed->GetImageHeight(), 100);
  EXPECT_NE(composed->GetHandle(), stamp_.hImage) << "the composition owns its own pixels";
  EXPECT_EQ(Bytes(stamp_.hImage), picture);
  EXPECT_EQ(Bytes(stamp_.hMask), mask);
}

TEST_F(MaskedStampTest, WithoutMaskOrPageItFallsBackToThePlainPicture) {
  std::unique_ptr<Vemo> noPage(stamp_.DrawToMask(0, nullptr));
  EXPECT_EQ(noPage, nullptr) << "no composition without a page image";

  // The handle is kept aside and put back below, so that the later Draw has a mask and lacks just
  // the page.
  HGLOBAL mask = stamp_.hMask;
  stamp_.hMask = nullptr;
  std::unique_ptr<Vemo> lent(stamp_.DrawToMask(0, nullptr));
  ASSERT_NE(lent, nullptr);
  // Detaching also matters for ownership: the returned image wraps the stamp's own block and must
  // not keep it when it is destroyed.
  EXPECT_EQ(lent->Detach(), stamp_.hImage) << "without a mask the picture block is lent";
  stamp_.hMask = mask;

  // Drawn without a page image: the plain picture, stretched.
  PageDC page(20, 14);
  stamp_.rcPos = {0, 0, 20, 14};
  stamp_.Draw(&page.dc, nullptr);
  auto picture = std::make_unique<Vemo>();
  ASSERT_TRUE(picture->Attach(stamp_.hImage));
  EXPECT_EQ(page.dc.GetPixel(0, 0), PixelValue(*picture, 0, 0));
  // The picture is doubled from 10 x 7 to 20 x 14, so the last pixel at 19, 13 comes from 9, 6.
  EXPECT_EQ(page.dc.GetPixel(19, 13), PixelValue(*picture, 9, 6));
  picture->Detach();
}

TEST_F(MaskedStampTest, AMaskThatIsNotAPictureIsNeverUsed) {
  GlobalFree(stamp_.hMask);
  // 16 bytes are fewer than the 40 of a BITMAPINFOHEADER, so the block cannot hold a picture
  // whatever its uninitialised contents are.
  stamp_.hMask = GlobalAlloc(GMEM_MOVEABLE, 16);  // a host's block of garbage
  auto page = PageOfType(24);
  stamp_.rcPos = {0, 0, 10, 7};
  EXPECT_EQ(stamp_.DrawToMask(0, page.get()), nullptr);
  EXPECT_EQ(GlobalSize(stamp_.hMask), 16u) << "the block is still the stamp's";
}

TEST(MaskedStampRunLengthTest, RunLengthPictureAndMaskAreComposedForDrawingAndBurning) {
  const COLORREF black = RGB(0, 0, 0);
  const COLORREF white = RGB(255, 255, 255);
  // The page: two dark red columns (below the threshold, so black), then two white ones.
  auto page = Image(24, 4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) SetPixelValue(*page, x, y, x < 2 ? RGB(128, 0, 0) : white);
  }
  CUAOBmpStampWithMask stamp;
  stamp.hImage = RunLengthPicture(black, white);
  stamp.hMask = RunLengthPicture(white, black);  // the top row shows the page, the bottom row the picture
  stamp.rcPos = {1, 0, 3, 2};                    // over a dark and a white column
  // Top row: the page in two levels, black then white; bottom row: the picture's white.
  const COLORREF expected[2][2] = {{black, white}, {white, white}};
  // The counter is cumulative, so the test works with a difference. It is read before Draw, which
  // puts three compositions in the measured span: one drawn and two returned as images.
  const uint64_t before = DibDecodeCount();

  PageDC view(4, 2);
  stamp.Draw(&view.dc, page.get());
  // The second round must give the same pixels without decoding the blocks again.
  for (int round = 0; round < 2; ++round) {
    std::unique_ptr<Vemo> composed(stamp.DrawToMask(0, page.get()));
    ASSERT_NE(composed, nullptr) << round;
    ASSERT_EQ(composed->GetImageWidth(), 2);
    ASSERT_EQ(composed->GetImageHeight(), 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x)
        EXPECT_EQ(ColourAt(*composed, x, y), expected[y][x]) << round << ": " << x << "," << y;
    }
  }
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_EQ(view.dc.GetPixel(1 + x, y), expected[y][x]) << "drawn " << x << "," << y;
  }
  EXPECT_EQ(DibDecodeCount() - before, 2u) << "the picture and the mask, each decoded once";
}

TEST(MaskedStampPlaceholderTest, WithoutAPictureShowsThePlaceholder) {
  PageDC page(120, 20);
  CUAOBmpStampWithMask stamp;
  // Just the left and top matter here: Draw is expected to replace right and bottom, making the
  // placeholder 104 x 15.
  stamp.rcPos = {1, 2, 0, 0};
  stamp.Draw(&page.dc, nullptr);
  EXPECT_EQ(CRect(stamp.rcPos), CRect(1, 2, 105, 17));
  EXPECT_EQ(page.dc.GetPixel(2, 3), RGB(192, 192, 192));
  EXPECT_EQ(stamp.DrawToMask(0, nullptr), nullptr);
}

}  // namespace
