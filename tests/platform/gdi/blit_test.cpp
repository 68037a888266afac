#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "tests/platform/gdi/canvas.h"

namespace uao::gdi::test {
namespace {

// A memory DC over a DIB section of the given depth. Indexed tables hold black first and
// white last, so inverting an index turns black into white as on a full table.
struct MemoryDC {
  MemoryDC(int width, int height, int bpp) {
    struct {
      BITMAPINFOHEADER h;
      RGBQUAD colors[256];
    } info{{sizeof(BITMAPINFOHEADER), width, -height, 1, static_cast<WORD>(bpp), BI_RGB, 0, 0, 0, 0, 0}, {}};
    if (bpp <= 8) info.colors[(1 << bpp) - 1] = RGBQUAD{255, 255, 255, 0};
    hdc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(hdc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, nullptr, nullptr, 0);
    old = SelectObject(hdc, bitmap);
  }
  ~MemoryDC() {
    SelectObject(hdc, old);
    DeleteObject(bitmap);
    DeleteDC(hdc);
  }
  // One row of '#' and '.' from bit values: 0 black, 1 white.
  void SetRow(int y, const std::vector<int>& bits) {
    for (size_t x = 0; x < bits.size(); ++x) SetPixel(hdc, static_cast<int>(x), y, bits[x] ? kWhite : kBlack);
  }
  std::string Row(int y, int width) {
    std::string out;
    for (int x = 0; x < width; ++x) out += Letter(GetPixel(hdc, x, y));
    return out;
  }
  HDC hdc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

// Pixel i of the 8-pixel row has pattern bit i/4, source bit (i/2)%2 and destination bit i%2,
// so one blit shows a code's whole truth table, checked against the documented meaning.
TEST(Rop3, NamedCodesOverEveryDepth) {
  using Op = std::function<int(int, int, int)>;
  const std::pair<DWORD, Op> cases[] = {
      {SRCCOPY, [](int, int s, int) { return s; }},
      {SRCPAINT, [](int, int s, int d) { return s | d; }},
      {SRCAND, [](int, int s, int d) { return s & d; }},
      {SRCINVERT, [](int, int s, int d) { return s ^ d; }},
      {SRCERASE, [](int, int s, int d) { return s & (1 - d); }},
      {NOTSRCCOPY, [](int, int s, int) { return (1 - s); }},
      {NOTSRCERASE, [](int, int s, int d) { return (1 - (s | d)); }},
      {MERGECOPY, [](int p, int s, int) { return p & s; }},
      {MERGEPAINT, [](int, int s, int d) { return (1 - s) | d; }},
      {PATCOPY, [](int p, int, int) { return p; }},
      {PATPAINT, [](int p, int s, int d) { return p | (1 - s) | d; }},
      {PATINVERT, [](int p, int, int d) { return p ^ d; }},
      {PATAND, [](int p, int, int d) { return p & d; }},
      {DSTINVERT, [](int, int, int d) { return (1 - d); }},
      {BLACKNESS, [](int, int, int) { return 0; }},
      {WHITENESS, [](int, int, int) { return 1; }},
      {0x00B8074A, [](int p, int s, int d) { return s ? d : p; }},
  };
  size_t live = LiveObjectCount();
  for (int bpp : {1, 8, 24, 32}) {
    MemoryDC pattern_source(8, 8, 32);
    for (int y = 0; y < 8; ++y) pattern_source.SetRow(y, {0, 0, 0, 0, 1, 1, 1, 1});
    HBRUSH brush = CreatePatternBrush(pattern_source.bitmap);
    for (const auto& [rop, op] : cases) {
      SCOPED_TRACE(testing::Message() << bpp << " bpp, rop " << std::hex << rop);
      MemoryDC src(8, 1, bpp), dst(8, 1, bpp);
      src.SetRow(0, {0, 0, 1, 1, 0, 0, 1, 1});
      dst.SetRow(0, {0, 1, 0, 1, 0, 1, 0, 1});
      HGDIOBJ old = SelectObject(dst.hdc, brush);
      EXPECT_TRUE(BitBlt(dst.hdc, 0, 0, 8, 1, src.hdc, 0, 0, rop));
      SelectObject(dst.hdc, old);
      std::string expected;
      for (int i = 0; i < 8; ++i) expected += op(i >> 2, (i >> 1) & 1, i & 1) ? '.' : '#';
      EXPECT_EQ(dst.Row(0, 8), expected);
    }
    DeleteObject(brush);
  }
  EXPECT_EQ(LiveObjectCount(), live);
}

TEST(Rop3, PatBltRefusesSourceCodes) {
  Canvas c(2, 2);
  EXPECT_FALSE(PatBlt(c.Hdc(), 0, 0, 2, 2, SRCCOPY));
  // A negative width covers the pixels to the left of x.
  EXPECT_TRUE(PatBlt(c.Hdc(), 2, 0, -1, 1, BLACKNESS));
  EXPECT_EQ(c.Picture(), ".#\n..\n");
}

TEST(Monochrome, ToColourUsesTextAndBackgroundColours) {
  const BYTE bits[2] = {0x50, 0};  // 0101 on the top row
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, mono);
  Canvas c(4, 1);
  SetTextColor(c.Hdc(), kRed);
  SetBkColor(c.Hdc(), kBlue);
  BitBlt(c.Hdc(), 0, 0, 4, 1, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(c.Picture(), "rbrb\n");
  SelectObject(mem, old);
  DeleteObject(mono);
  DeleteDC(mem);
}

TEST(Monochrome, FromColourMarksTheSourceBackgroundWhite) {
  Canvas c(4, 1);
  SetPixel(c.Hdc(), 0, 0, kGreen);
  SetPixel(c.Hdc(), 1, 0, kRed);
  SetPixel(c.Hdc(), 2, 0, kGreen);
  SetPixel(c.Hdc(), 3, 0, kBlack);
  SetBkColor(c.Hdc(), kGreen);
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(mem, 4, 1);  // the memory DC's default bitmap is monochrome
  HGDIOBJ old = SelectObject(mem, mono);
  BitBlt(mem, 0, 0, 4, 1, c.Hdc(), 0, 0, SRCCOPY);
  BITMAP bm;
  ASSERT_EQ(GetObjectA(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(GetPixel(mem, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mem, 1, 0), kBlack);
  EXPECT_EQ(GetPixel(mem, 2, 0), kWhite);
  EXPECT_EQ(GetPixel(mem, 3, 0), kBlack);
  SelectObject(mem, old);
  DeleteObject(mono);
  DeleteDC(mem);
}

// Each case from a 1-bit source (converted pixel by pixel) and from a 32-bit one (copied and
// combined byte-wise): both give the same pixels.
TEST(Stretch, EnlargeShrinkAndMirror) {
  struct Case {
    int mode;
    std::vector<std::vector<int>> source;  // rows of 0 (black) and 1 (white)
    int width, height;                     // negative mirrors
    const char* expected;
  };
  const Case cases[] = {
      {COLORONCOLOR, {{0, 1}}, 4, 1, "##..\n"},
      {BLACKONWHITE, {{1, 0, 1, 1}}, 2, 1, "#.\n"},  // pairs ANDed
      {WHITEONBLACK, {{1, 0, 0, 0}}, 2, 1, ".#\n"},  // pairs ORed
      {COLORONCOLOR, {{1, 0, 0, 1}}, 2, 1, ".#\n"},  // first of each pair kept
      {COLORONCOLOR, {{0, 0, 1}}, -3, 1, ".##\n"},
      {BLACKONWHITE, {{0, 1, 1, 1}}, -2, 1, ".#\n"},                       // mirrored pairs are ANDed too
      {BLACKONWHITE, {{1, 1}, {0, 1}, {1, 1}, {1, 1}}, 2, 2, "#.\n..\n"},  // rows ANDed
      {BLACKONWHITE, {{1, 1}, {1, 1}, {0, 1}, {1, 1}}, 1, -2, "#\n.\n"},   // both ways, upside down
  };
  for (int bpp : {1, 32}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << bpp << " bits, " << k.expected);
      const int sw = static_cast<int>(k.source[0].size()), sh = static_cast<int>(k.source.size());
      MemoryDC src(sw, sh, bpp), dst(4, 2, 32);
      for (int y = 0; y < sh; ++y) src.SetRow(y, k.source[y]);
      SetStretchBltMode(dst.hdc, k.mode);
      dst.SetRow(0, {1, 1, 1, 1});
      dst.SetRow(1, {1, 1, 1, 1});
      const int x = k.width < 0 ? -k.width : 0, y = k.height < 0 ? -k.height : 0;
      StretchBlt(dst.hdc, x, y, k.width, k.height, src.hdc, 0, 0, sw, sh, SRCCOPY);
      std::string picture;
      for (int row = 0; row < std::abs(k.height); ++row) picture += dst.Row(row, std::abs(k.width)) + "\n";
      EXPECT_EQ(picture, k.expected);
    }
  }
}

// A stretch two billion pixels wide maps only the pixels the target can show: the source's
// first pixel reaches up to x = 0, its second takes over at x = 1.
// Each destination pixel is the mean of its source block, channel by channel, rounded to
// nearest: a one-pixel black rule across white shrunk to a quarter is 3 white to 1 black,
// (3 * 255 + 0 + 2) / 4 = 191.
TEST(Stretch, HalftoneAveragesTheSourceBlock) {
  MemoryDC src(8, 8, 24);
  MemoryDC dst(2, 2, 24);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(src.hdc, x, y, x == 1 ? kBlack : kWhite);
  // The lower-right block holds one red, one green and one blue pixel among thirteen white.
  SetPixel(src.hdc, 4, 4, RGB(255, 0, 0));
  SetPixel(src.hdc, 5, 4, RGB(0, 255, 0));
  SetPixel(src.hdc, 6, 4, RGB(0, 0, 255));
  ASSERT_EQ(SetStretchBltMode(dst.hdc, HALFTONE), BLACKONWHITE);
  POINT old{-1, -1};
  ASSERT_TRUE(SetBrushOrgEx(dst.hdc, 0, 0, &old));
  ASSERT_TRUE(StretchBlt(dst.hdc, 0, 0, 2, 2, src.hdc, 0, 0, 8, 8, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.hdc, 0, 0), RGB(191, 191, 191));
  EXPECT_EQ(GetPixel(dst.hdc, 0, 1), RGB(191, 191, 191));
  EXPECT_EQ(GetPixel(dst.hdc, 1, 0), kWhite);
  // Each channel is 255 in 14 of the 16 pixels: (14 * 255 + 8) / 16 = 223.
  EXPECT_EQ(GetPixel(dst.hdc, 1, 1), RGB(223, 223, 223));
  // The same shrink without averaging keeps only sampled pixels: the rule is gone.
  SetStretchBltMode(dst.hdc, COLORONCOLOR);
  ASSERT_TRUE(StretchBlt(dst.hdc, 0, 0, 2, 2, src.hdc, 0, 0, 8, 8, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.hdc, 0, 0), kWhite);
}

// Pattern brushes start at the brush origin, taken modulo their size of 8.
TEST(Brush, OriginShiftsPatternsAndIsReducedModuloEight) {
  MemoryDC dc(16, 1, 24);
  HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, kBlack);
  HGDIOBJ before = SelectObject(dc.hdc, hatch);
  PatBlt(dc.hdc, 0, 0, 16, 1, WHITENESS);
  SetBkMode(dc.hdc, TRANSPARENT);
  PatBlt(dc.hdc, 0, 0, 16, 1, PATCOPY);
  const std::string unshifted = dc.Row(0, 16);
  POINT old{-1, -1};
  ASSERT_TRUE(SetBrushOrgEx(dc.hdc, 11, 0, &old));
  EXPECT_EQ(old.x, 0);
  POINT now{};
  ASSERT_TRUE(GetBrushOrgEx(dc.hdc, &now));
  EXPECT_EQ(now.x, 3);
  PatBlt(dc.hdc, 0, 0, 16, 1, WHITENESS);
  PatBlt(dc.hdc, 0, 0, 16, 1, PATCOPY);
  EXPECT_EQ(dc.Row(0, 16), unshifted.substr(13) + unshifted.substr(0, 13));
  SelectObject(dc.hdc, before);
  DeleteObject(hatch);
}

TEST(Stretch, HugeDestinationMapsOnlyWhatCanBeSeen) {
  MemoryDC src(2, 1, 32), dst(4, 1, 32);
  src.SetRow(0, {0, 1});
  StretchBlt(dst.hdc, -1073741822, 0, 2147483646, 1, src.hdc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(dst.Row(0, 4), "#...");
}

TEST(Blit, StretchDIBitsReadsBottomUpRows) {
  // A 1 x 2 bottom-up DIB: the first row in memory is the bottom one.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[2];
  } info{{sizeof(BITMAPINFOHEADER), 1, 2, 1, 1, BI_RGB, 0, 0, 0, 2, 0}, {{0, 0, 0, 0}, {0, 0, 255, 0}}};
  const BYTE bits[8] = {0x80, 0, 0, 0, 0x00, 0, 0, 0};
  Canvas c(2, 2);
  EXPECT_EQ(StretchDIBits(c.Hdc(), 0, 0, 2, 2, 0, 0, 1, 2, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                          SRCCOPY),
            2);
  EXPECT_EQ(c.Picture(), "##\nrr\n");
}

TEST(Blit, ClipsToClipRegionAndSurface) {
  Canvas c(4, 3);
  IntersectClipRect(c.Hdc(), 1, 1, 10, 10);
  ExcludeClipRect(c.Hdc(), 2, 1, 3, 2);
  PatBlt(c.Hdc(), -5, -5, 20, 20, BLACKNESS);
  EXPECT_EQ(c.Picture(), "....\n.#.#\n.###\n");
  RECT box;
  EXPECT_EQ(GetClipBox(c.Hdc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.right, 4);
  EXPECT_EQ(box.bottom, 3);
  SelectClipRgn(c.Hdc(), nullptr);
  EXPECT_EQ(GetPixel(c.Hdc(), 0, 0), kWhite);
  PatBlt(c.Hdc(), 0, 0, 1, 1, BLACKNESS);
  EXPECT_EQ(GetPixel(c.Hdc(), 0, 0), kBlack);
  EXPECT_EQ(GetPixel(c.Hdc(), 4, 0), CLR_INVALID);
}

}  // namespace
}  // namespace uao::gdi::test
