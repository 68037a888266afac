// A device-independent pixel surface laid out as the rows of a packed DIB.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/gdi_constants.h"
#include "platform/win/types.h"

namespace uao::gdi {

// Rows are padded to 4 bytes and stored bottom-up unless the height given is negative,
// so a DIB block can be drawn and read in place. Row(y) always counts y from the top.
class Surface {
 public:
  // Largest width or height accepted, so a size read from a file cannot ask for a huge block.
  static constexpr int kMaxDimension = 1 << 15;
  // A new zeroed surface with its own pixels; bpp is 1, 4, 8, 24 or 32. A negative height makes
  // it top-down. Colour tables shorter than 2^bpp are padded with black. Null on bad arguments,
  // beyond the pixel limit (platform/win/pixel_limit.h) and when the memory cannot be had.
  static std::unique_ptr<Surface> Create(int width, int height, int bpp, const RGBQUAD* colors = nullptr,
                                         int color_count = 0);
  // A surface over a caller's DIB: header (with its colour table after it) and bits stay the
  // caller's and are not copied. Null when the header is not an uncompressed 1/4/8/24/32-bit DIB.
  static std::unique_ptr<Surface> Wrap(const BITMAPINFOHEADER* header, void* bits);

  static int Stride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Bpp() const { return bpp_; }
  int StrideBytes() const { return stride_; }
  bool TopDown() const { return top_down_; }
  bool Indexed() const { return bpp_ <= 8; }
  // Base of the bits as a packed DIB stores them (the bottom row first when bottom-up).
  uint8_t* Bits() { return bits_; }
  const uint8_t* Bits() const { return bits_; }
  size_t ByteSize() const { return static_cast<size_t>(stride_) * height_; }

  uint8_t* Row(int y) { return first_row_ + static_cast<ptrdiff_t>(y) * row_step_; }
  const uint8_t* Row(int y) const { return first_row_ + static_cast<ptrdiff_t>(y) * row_step_; }

  // Colour table of indexed surfaces (2^bpp entries); empty for 24 and 32 bits.
  std::vector<RGBQUAD>& Colors() { return colors_; }
  const std::vector<RGBQUAD>& Colors() const { return colors_; }

  // A monochrome device bitmap: blits between it and colour surfaces use the DCs' text and
  // background colours instead of its colour table.
  bool Monochrome() const { return monochrome_; }
  void SetMonochrome(bool on) { monochrome_ = on; }

  // Pixel values: an index for indexed surfaces, 0x00RRGGBB for 24 and 32 bits.
  uint32_t PixelMask() const { return bpp_ >= 24 ? 0x00FFFFFFu : (1u << bpp_) - 1; }
  uint32_t ColorToPixel(COLORREF color) const;
  COLORREF PixelToColor(uint32_t pixel) const;
  // Index of the table entry nearest to the colour: least squared RGB distance, lowest index on ties.
  uint32_t NearestIndex(COLORREF color) const;

  uint32_t GetPixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t pixel);

  // Reads pixels [x, x + count) of row y as pixel values, and writes them back.
  void ReadSpan(int y, int x, int count, uint32_t* out) const;
  void WriteSpan(int y, int x, int count, const uint32_t* in);

 private:
  Surface() = default;
  void Layout(int width, int height, int bpp);

  int width_ = 0;
  int height_ = 0;
  int bpp_ = 0;
  int stride_ = 0;
  bool top_down_ = false;
  bool monochrome_ = false;
  uint8_t* bits_ = nullptr;
  uint8_t* first_row_ = nullptr;
  ptrdiff_t row_step_ = 0;
  std::vector<uint8_t> owned_;
  std::vector<RGBQUAD> colors_;
};

// Converts between COLORREF (0x00BBGGRR) and the 0x00RRGGBB value of 24/32-bit pixels.
constexpr uint32_t ColorToRgb(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr COLORREF RgbToColor(uint32_t v) { return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16); }

}  // namespace uao::gdi
