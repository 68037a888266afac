// Bitmap 4000: the picture a bitmap stamp shows on screen when it has no picture of its own.
// 104 x 15 pixels in the 16 standard colours; the art below is the picture, top row first.
#include "resources/library_resources.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/win/resource.h"

namespace {

constexpr int kWidth = 104;
constexpr int kHeight = 15;

// '#' black, '.' light grey, 'o' dark grey, 'y' yellow, 'r' red.
constexpr std::array<std::string_view, kHeight> kArt = {
    "########################################################################################################",
    "#......ooo.............................................................................................#",
    "#....ooyyyoo...........................................................................................#",
    "#...oyyy#yyyo..........................................................................................#",
    "#..oyyyy#yyyyo...rrrr.r.r........................r..r.....r........................................r...#",
    "#..oyyyy#yyyyo...r......r........................r..r.....r........................................r...#",
    "#.oyyyyy#yyyyyo..r....r.r..rr......rrr..rr..rrr....rrr....rrr...rr......rr..rrr...rr..rrr...rr...rrr...#",
    "#.oyyyyy#yyyyyo..rrr..r.r.r..r....r.......r.r..r....r.....r..r.r..r....r..r.r..r.r..r.r..r.r..r.r..r...#",
    "#.oyyyyy#yyyyyo..r....r.r.rrrr....r.....rrr.r..r....r.....r..r.rrrr....r..r.r..r.rrrr.r..r.rrrr.r..r...#",
    "#..oyyyyyyyyyo...r....r.r.r.......r....r..r.r..r....r.....r..r.r.......r..r.r..r.r....r..r.r....r..r...#",
    "#..oyyyy#yyyyo...r....r.r..rrr.....rrr..rrr.r..r.....r....rrr...rrr.....rr..rrr...rrr.r..r..rrr..rrr...#",
    "#...oyyy#yyyo...............................................................r..........................#",
    "#....ooyyyoo................................................................r..........................#",
    "#......ooo.............................................................................................#",
    "########################################################################################################",
};

// The 16 standard colours, as RGBQUADs (blue, green, red, reserved).
constexpr std::array<BYTE, 64> kColours = {
    0,   0,   0,   0,   0,   0, 128, 0,   0,   128, 0,   0,   0,   128, 128, 0, 128, 0,   0,   0,   128, 0,
    128, 0,   128, 128, 0,   0, 192, 192, 192, 0,   128, 128, 128, 0,   0,   0, 255, 0,   0,   255, 0,   0,
    0,   255, 255, 0,   255, 0, 0,   0,   255, 0,   255, 0,   255, 255, 0,   0, 255, 255, 255, 0,
};

// Gives the position of a letter's colour in kColours, four bytes per entry: 'r' is 9, and bytes
// 36 to 39 are 0, 0, 255, 0, which is red. Any character not listed becomes 7, light grey, so a
// mistyped letter in the art still compiles.
constexpr BYTE IndexOf(char c) {
  switch (c) {
    case '#':
      return 0;
    case 'o':
      return 8;
    case 'r':
      return 9;
    case 'y':
      return 11;
    default:
      return 7;
  }
}

constexpr size_t kHeaderSize = 40;
// Rows of a DIB are padded to a multiple of 4 bytes: 104 * 4 = 416 bits, (416 + 31) / 32 = 13
// double words, 52 bytes.
constexpr size_t kStride = (size_t{kWidth} * 4 + 31) / 32 * 4;
// 40 + 64 + 52 * 15 = 884 bytes.
constexpr size_t kSize = kHeaderSize + kColours.size() + kStride * kHeight;

// Writes the low byte first, as the DIB format wants, whatever the byte order of the machine: 104
// becomes 0x68, 0, 0, 0.
constexpr void PutDword(std::array<BYTE, kSize>& out, size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// The packed DIB a bitmap resource holds: header, colour table, rows bottom-up.
constexpr std::array<BYTE, kSize> MakePackedDib() {
  // Starting from zeros matters twice: header fields not set below stay 0, which makes
  // biCompression BI_RGB, and the pixel loop ORs its values in.
  std::array<BYTE, kSize> dib{};
  PutDword(dib, 0, kHeaderSize);
  PutDword(dib, 4, kWidth);
  PutDword(dib, 8, kHeight);
  // This and the bit count are two-byte fields; the high byte of each stays 0.
  dib[12] = 1;  // planes
  dib[14] = 4;  // bits per pixel
  PutDword(dib, 20, kStride * kHeight);
  PutDword(dib, 32, 16);  // colours used
  for (size_t i = 0; i < kColours.size(); ++i) dib[kHeaderSize + i] = kColours[i];
  for (int y = 0; y < kHeight; ++y) {
    // Turns the art upside down: its top row, y = 0, goes to offset 104 + 14 * 52 = 832, and its
    // last row to 104, right after the colour table.
    const size_t row = kHeaderSize + kColours.size() + (kHeight - 1 - y) * kStride;
    for (int x = 0; x < kWidth; ++x) {
      const BYTE index = IndexOf(kArt[y][x]);
      // Two pixels share a byte, the left one in the high half: "#." gives 0x07 and "r." gives
      // 0x97.
      dib[row + x / 2] |= (x % 2 == 0) ? static_cast<BYTE>(index << 4) : index;
    }
  }
  return dib;
}

// A row left out of kArt would be an empty view, so this catches missing rows as well as short
// ones, which MakePackedDib would read past.
constexpr bool ArtIsComplete() {
  for (std::string_view row : kArt) {
    if (row.size() != kWidth) return false;
  }
  return true;
}
static_assert(ArtIsComplete(), "every row of the art is as wide as the bitmap");

// Built at compile time with static storage, so the bytes outlive their registration and their
// address identifies the binary holding them.
constexpr std::array<BYTE, kSize> kPlaceholder = MakePackedDib();

}  // namespace

namespace uao::resources {

// A repeated call finds the existing entry and stores the same span again, so the table does not
// grow.
void RegisterPlaceholderBitmap() {
  uao::win::RegisterResource(uao::win::ModuleOfAddress(kPlaceholder.data()), RT_BITMAP,
                             MAKEINTRESOURCEA(kPlaceholderBitmapId), kPlaceholder);
}

}  // namespace uao::resources
