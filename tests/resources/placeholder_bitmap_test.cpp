#include <gtest/gtest.h>

#include <cstring>

#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "platform/win/resource.h"
#include "resources/library_resources.h"

namespace {

class PlaceholderBitmap : public ::testing::Test {
 protected:
  void SetUp() override {
    uao::resources::RegisterLibraryResources();
    HMODULE program = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(4000), RT_BITMAP);
    ASSERT_NE(found, nullptr);
    size = SizeofResource(program, found);
    dib = static_cast<const BYTE*>(LockResource(LoadResource(program, found)));
  }

  DWORD Dword(size_t at) const {
    DWORD v = 0;
    std::memcpy(&v, dib + at, 4);
    return v;
  }

  // Colour index of pixel (x, y), y counted from the top; rows are stored bottom-up.
  int Pixel(int x, int y) const {
    const BYTE b = dib[40 + 64 + (14 - y) * 52 + x / 2];
    return x % 2 == 0 ? b >> 4 : b & 0x0F;
  }

  DWORD size = 0;
  const BYTE* dib = nullptr;
};

TEST_F(PlaceholderBitmap, IsA104By15SixteenColourPackedDib) {
  // Header 40, 16 colours of 4 bytes, 15 rows of 104 four-bit pixels = 52 bytes.
  EXPECT_EQ(size, 40u + 64u + 15u * 52u);
  EXPECT_EQ(Dword(0), 40u);
  EXPECT_EQ(Dword(4), 104u);
  EXPECT_EQ(Dword(8), 15u);
  EXPECT_EQ(dib[14], 4);
  EXPECT_EQ(Dword(16), 0u);  // uncompressed
  // Entries 7, 8, 9 and 11 of the table are light grey, dark grey, red and yellow (B, G, R, 0).
  EXPECT_EQ(Dword(40 + 7 * 4), 0x00C0C0C0u);
  EXPECT_EQ(Dword(40 + 8 * 4), 0x00808080u);
  EXPECT_EQ(Dword(40 + 9 * 4), 0x00FF0000u);
  EXPECT_EQ(Dword(40 + 11 * 4), 0x00FFFF00u);
}

TEST_F(PlaceholderBitmap, HasFrameFieldDiscAndRedText) {
  struct Case {
    int x, y, index;
  };
  const Case cases[] = {
      {0, 0, 0},  {103, 14, 0}, {0, 7, 0},   {103, 7, 0},  // black frame
      {1, 1, 7},  {102, 13, 7}, {60, 2, 7},                // grey field
      {2, 7, 8},  {8, 1, 8},                               // dark grey rim of the disc
      {5, 7, 11}, {8, 9, 11},                              // yellow disc
      {8, 3, 0},  {8, 10, 0},                              // the exclamation mark
      {17, 4, 9}, {20, 4, 9},   {17, 10, 9},               // 'F' of the red text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pixel(c.x, c.y), c.index) << c.x << "," << c.y;
  }
}

TEST(Resources, UnknownNamesAndModulesAreNotFound) {
  uao::resources::RegisterLibraryResources();
  HMODULE program = GetModuleHandleA(nullptr);
  EXPECT_EQ(FindResourceA(program, MAKEINTRESOURCEA(4001), RT_BITMAP), nullptr);
  EXPECT_EQ(FindResourceA(program, MAKEINTRESOURCEA(4000), RT_DIALOG), nullptr);
  EXPECT_EQ(FindResourceA(program, "4000", RT_BITMAP), nullptr);
  EXPECT_EQ(GetModuleHandleA("libc.so.6"), nullptr);
}

// The class library finds the bitmap through the library's module and draws it as stored.
TEST(Resources, LoadBitmapFindsThePlaceholderThroughTheResourceChain) {
  uao::resources::RegisterLibraryResources();
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(4000));
  BITMAP info{};
  ASSERT_EQ(bitmap.GetBitmap(&info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 104);
  EXPECT_EQ(info.bmHeight, 15);

  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap* old = dc.SelectObject(&bitmap);
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(192, 192, 192));
  EXPECT_EQ(dc.GetPixel(5, 7), RGB(255, 255, 0));
  EXPECT_EQ(dc.GetPixel(17, 4), RGB(255, 0, 0));
  dc.SelectObject(old);

  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(4999));
}

}  // namespace
