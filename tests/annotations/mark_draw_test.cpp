#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "annotations/mark.h"
#include "host_bindings/image.h"
#include "platform/afx/dc.h"
#include "platform/gdi/gdi.h"
#include "tests/annotations/mask_pixels.h"
#include "tests/annotations/page_dc.h"

namespace {

using uao::annotations::testing::MaskLevel;
using uao::annotations::testing::PageDC;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(MarkDrawTest, TintsItsAreaOrPaintsItWhite) {
  struct Case {
    const char* name;
    COLORREF color;
    RECT pos;
    COLORREF onWhite;  // what a white page pixel inside the area becomes
    COLORREF onBlack;  // and the black one
  };
  const Case cases[] = {
      {"yellow ANDs into the page", 0x0000FFFF, {1, 0, 5, 2}, RGB(255, 255, 0), kBlack},
      {"white paints white", 0x00FFFFFF, {1, 0, 5, 2}, kWhite, kWhite},
      {"one bit from white still ANDs", 0x00FFFFFE, {1, 0, 5, 2}, RGB(254, 255, 255), kBlack},
      {"an inverted rectangle covers the same pixels", 0x0000FFFF, {5, 2, 1, 0}, RGB(255, 255, 0), kBlack},
  };
  for (const Case& c : cases) {
    PageDC page(8, 4);  // white, with a black column at x = 3
    CDC& dc = page.dc;
    for (int y = 0; y < 4; ++y) dc.SetPixel(3, y, kBlack);
    CUAOMark mark;
    mark.crColor = c.color;
    mark.rcPos = c.pos;
    const int saved = dc.SaveDC();
    mark.Draw(&dc, nullptr);
    EXPECT_EQ(dc.SaveDC(), saved + 1) << c.name << ": the context's saved states are balanced";
    dc.RestoreDC(-1);
    dc.RestoreDC(-1);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool inside = x >= 1 && x < 5 && y < 2;
        const COLORREF before = x == 3 ? kBlack : kWhite;
        const COLORREF expected = !inside ? before : x == 3 ? c.onBlack : c.onWhite;
        EXPECT_EQ(dc.GetPixel(x, y), expected) << c.name << " at " << x << "," << y;
      }
    }
  }
}

// Raster operations act on stored pixel values: on an indexed page the brush becomes the
// palette's nearest entry and AND works on the indices.
TEST(MarkDrawTest, TintsPagesOfEveryDepth) {
  struct Case {
    WORD bits;
    BYTE whiteByte;     // every byte of a white page row as stored
    DWORD tintedPixel;  // a white pixel under a yellow mark, as stored (little-endian)
  };
  // 8 bits with a grey ramp: yellow's nearest grey is 170 (least 2 (255 - g)^2 + g^2), and
  // 255 AND 170 = 170. 24 and 32 bits: B 0, G 255, R 255.
  const Case cases[] = {{8, 0xFF, 170}, {24, 0xFF, 0x00FFFF00}, {32, 0xFF, 0x00FFFF00}};
  for (const Case& c : cases) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 6;
    info.header.biHeight = -3;  // top-down, so row y is at y * stride
    info.header.biPlanes = 1;
    info.header.biBitCount = c.bits;
    for (int i = 0; i < 256; ++i)
      info.colours[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    const size_t bytesPerPixel = c.bits / 8;
    const size_t stride = (6 * bytesPerPixel + 3) / 4 * 4;
    auto* rows = static_cast<BYTE*>(bits);
    for (size_t i = 0; i < 3 * stride; ++i) rows[i] = c.whiteByte;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    HGDIOBJ previous = SelectObject(dc.m_hDC, bitmap);
    CUAOMark mark;
    mark.rcPos = {1, 1, 4, 2};
    mark.Draw(&dc, nullptr);
    SelectObject(dc.m_hDC, previous);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 6; ++x) {
        DWORD stored = 0;
        std::memcpy(&stored, rows + y * stride + x * bytesPerPixel, bytesPerPixel);
        const DWORD white = bytesPerPixel == 1 ? 0xFF : 0x00FFFFFF;
        const bool inside = x >= 1 && x < 4 && y == 1;
        EXPECT_EQ(stored & (bytesPerPixel == 4 ? 0x00FFFFFF : 0xFFFFFFFF), inside ? c.tintedPixel : white)
            << c.bits << " bits at " << x << "," << y;
      }
    }
    DeleteObject(bitmap);
  }
}

TEST(MarkMaskTest, IsAUniformGreyImageOnePixelLargerEachWay) {
  CUAOMark mark;
  mark.rcPos = {20, 30, 10, 10};  // normalised to (10, 10, 20, 30): 10 x 20, so 11 x 21
  std::unique_ptr<Vemo> mask(mark.DrawToMask(0, nullptr));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetImageWidth(), 11);
  EXPECT_EQ(mask->GetImageHeight(), 21);
  EXPECT_EQ(mask->GetImageType(), 5);
  int grey = 0;
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 11; ++x) grey += MaskLevel(*mask, x, y) == 0xA0;
  }
  EXPECT_EQ(grey, 11 * 21);
  EXPECT_EQ(mark.rcPos.left, 20) << "the mark's own rectangle is left as it was";
}

TEST(MarkMaskTest, RefusesMasksBeyondTheLimitWithoutWrapping) {
  const RECT refused[] = {{0, 0, 40000, 10}, {0, 0, 10, 32767}, {INT_MIN, 0, INT_MAX, 1}, {0, INT_MAX, 1, INT_MIN}};
  for (const RECT& pos : refused) {
    CUAOMark mark;
    mark.rcPos = pos;
    EXPECT_EQ(mark.DrawToMask(0, nullptr), nullptr) << pos.left << "," << pos.top << "," << pos.right;
  }
  CUAOMark largest;
  largest.rcPos = {0, 0, 32766, 0};  // 32767 x 1
  std::unique_ptr<Vemo> mask(largest.DrawToMask(0, nullptr));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetImageWidth(), 32767);
}

}  // namespace
