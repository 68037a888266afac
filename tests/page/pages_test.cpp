// Pages of multi-page TIFF files and the annotation files beside page images.
#include <gtest/gtest.h>

#include <fstream>

#include "page/page_image.h"
#include "page/sidecar.h"
#include "tests/page/temp_folder.h"

namespace uao {
namespace {

TEST(PageImagePages, ATiffKeepsEveryPageInOrder) {
  uao::testing::TempFolder folder;
  // The two pages differ in size, depth and resolution, so each check below can tell which of them
  // came back.
  PageImage first = PageImage::Blank(8, 4, 1, 300).Value();
  PageImage second = PageImage::Blank(5, 7, 24, 150).Value();
  const PageImage* pages[] = {&first, &second};
  const std::vector<uint8_t> bytes = PageImage::EncodeTiffPages(pages).Value();
  std::ofstream(folder / "two.tif", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  EXPECT_EQ(PageImage::PageCount(folder / "two.tif").Value(), 2u);
  // Read counts pages from 0, so 1 is the second page.
  const PageImage back = PageImage::Read(folder / "two.tif", 1).Value();
  EXPECT_EQ(back.Width(), 5);
  EXPECT_EQ(back.Height(), 7);
  EXPECT_EQ(back.BitCount(), 24);
  EXPECT_EQ(back.Dpi(), 150);
  EXPECT_EQ(PageImage::Read(folder / "two.tif", 0).Value().BitCount(), 1);

  // Index 2 is the first one past the end. The message counts from 1 for people, hence page 3.
  Result<PageImage> beyond = PageImage::Read(folder / "two.tif", 2);
  ASSERT_FALSE(beyond);
  EXPECT_EQ(beyond.GetError().code, ErrorCode::kInvalidArgument);
  EXPECT_EQ(beyond.GetError().Message(), folder / "two.tif" + ": there is no page 3");
  // Other formats have one page only.
  const std::vector<uint8_t> png = first.Encode(ImageFormat::kPng).Value();
  EXPECT_EQ(PageImage::CountPages(png).Value(), 1u);
  EXPECT_FALSE(PageImage::Decode(png, 1, "one.png"));
}

TEST(SidecarPath, NamesPageOneAndTheLaterPagesAfterThePage) {
  EXPECT_EQ(SidecarPath("scan.tif", 1), "scan.rir");
  EXPECT_EQ(SidecarPath("scans/scan.tif", 2), "scans/scan.p2.rir");
  EXPECT_EQ(SidecarPath("a.b/page", 12), "a.b/page.p12.rir");
  EXPECT_EQ(SidecarPath("archive.2003.png", 1), "archive.2003.rir");
}

}  // namespace
}  // namespace uao
