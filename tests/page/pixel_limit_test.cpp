// The process-wide pixel limit caps every new picture, decoded page and drawing surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "page/page_image.h"
#include "platform/gdi/surface.h"
#include "platform/win/pixel_limit.h"

namespace uao {
namespace {

class PixelLimit : public ::testing::Test {
 protected:
  // The limit outlives a test because the whole process shares it, so it is put back here even
  // when an assertion fails.
  void TearDown() override { win::SetPixelLimit(0); }
};

TEST_F(PixelLimit, CapsNewDecodedAndDrawnPictures) {
  // The bytes are made before the limit drops, because Blank itself is refused afterwards.
  const std::vector<uint8_t> bmp = PageImage::Blank(20, 10, 24).Value().Encode(ImageFormat::kBmp).Value();
  // 20 x 10 is 200 pixels, one more than this limit allows.
  win::SetPixelLimit(199);
  EXPECT_FALSE(PageImage::Blank(20, 10, 24));
  EXPECT_FALSE(PageImage::Decode(bmp));
  EXPECT_EQ(gdi::Surface::Create(20, 10, 32), nullptr);
  // 200 pixels are within a limit of 200.
  win::SetPixelLimit(200);
  EXPECT_TRUE(PageImage::Blank(20, 10, 24));
  EXPECT_TRUE(PageImage::Decode(bmp));
  EXPECT_NE(gdi::Surface::Create(20, 10, 32), nullptr);
}

TEST_F(PixelLimit, NeverRisesAboveTheLargest) {
  win::SetPixelLimit(uint64_t{1} << 40);
  EXPECT_EQ(win::PixelLimit(), win::kMaxPicturePixels);
  win::SetPixelLimit(5);
  EXPECT_EQ(win::PixelLimit(), 5u);
  // Zero does not forbid pictures but brings back the largest limit.
  win::SetPixelLimit(0);
  EXPECT_EQ(win::PixelLimit(), win::kMaxPicturePixels);
}

}  // namespace
}  // namespace uao
