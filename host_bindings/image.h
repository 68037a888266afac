// The image object the annotations burn their masks with, and the two free functions of the
// image library.
//
// An image holds its pixels as one packed DIB in a global memory block: a BITMAPINFOHEADER
// (40 bytes or a larger version), the colour table of an indexed format, and uncompressed
// rows padded to four bytes, bottom-up or top-down. The block stays locked while the image
// holds it, so GetBI() points straight into it. The image owns the block it holds and frees
// it when it is deleted or takes another one; Detach() hands the block back unowned. Blocks
// the image makes itself are bottom-up with a 40-byte header and the full colour table.
//
// Image types (GetImageType), decided by the block's bit count and colour table:
//   0   1 bit, the table is black and white (either order): two-level
//   2   1 bit, any other two colours
//   3   4 bits, a table with at least one colour that is not grey
//   4   4 bits, every entry grey
//   5   8 bits, the table is the 256-level grey ramp (entry i = (i, i, i))
//   10  8 bits, any other table
//   24  24 bits true colour
//   32  32 bits true colour (the fourth byte is written as zero)
//
// Pixel values (Clear, DrawTextA). Types 0, 24 and 32 take a COLORREF 0x00BBGGRR. The
// indexed types 2, 3, 4, 5 and 10 take a colour-table index, as GetNearestPaletteIndex on
// GetPalette() finds it; a value beyond the table (up to 0x00FFFFFF) is taken as a COLORREF
// instead and becomes the nearest entry, so a grey mask cleared to 0x00A0A0A0 holds level
// 0xA0. Negative values and values above 0x00FFFFFF are refused.
//
// Colours become pixels alike everywhere (pixel values above, conversions between formats):
//   grey level of a colour   (77 R + 150 G + 29 B + 128) / 256, so white stays 255
//   type 0                   black below grey level 128, white from 128 on
//   types 4 and 5            the table entry nearest to the colour's grey level
//   types 2, 3 and 10        the nearest table entry (least squared RGB distance, lowest
//                            index on ties)
//   types 24 and 32          the colour itself
// Between images of the same bit count and colour table pixel values are copied unchanged.
//
// What the fixed arguments of the image library select:
//   CreateImage(HBITMAP, HPALETTE, mode, 0): mode 1 copies the bitmap's pixels (the only
//     mode); the caller keeps and deletes its bitmap. A palette, when given, supplies the
//     colour table of an indexed bitmap.
//   CreateImage(BITMAPINFO*, w, h, format, 15, 0, 0): format 5 makes a 256-level grey image,
//     format 11 one of the bit count and colour table of the description passed (1, 4, 8,
//     24 or 32 bits, uncompressed); the resolution comes from the description.
//   CreateImage(bitCount, w, h, colorCount, colors, dpmX, dpmY, 15, 0, 0): bitCount 1, 4, 8,
//     24 or 32; with no colour table (colorCount 0, colors null) an indexed image gets black
//     and white (1 bit) or a grey ramp (4 and 8 bits), so 1 makes a two-level image.
//   15, the parts argument of CreateImage and GenerateImage, asks for the whole image:
//     header, colour table, resolution and pixels. It is the only value accepted.
//   (callback, first, last) of the long operations: a callback, when given, is called with a
//     percentage going from first to last as rows are done; returning 0 stops the operation,
//     which then fails with the rows done so far written. 0, 100 with no callback is usual.
//   DrawTextA(text, rect, font, value, 1, format): mode 1 draws the text with no background
//     (the only mode); format is a set of the VEM_TEXT_* flags below, so 4 draws the text as
//     it is: top-left aligned, lines ending at CR LF only, clipped to the rectangle.
//   CopyRect(..., 0): 0 copies pixel values (the only mode).
//   VEM_UConvertImage(src, dst, 0, threshold, 0): method 0 thresholds the grey level; pixels
//     whose grey level is at least threshold (128) become white, the others black.
//
// New images are blank: every pixel value 0. Sizes are capped at 32768 pixels a side and
// 2^28 pixels in all. Every operation checks its arguments, clips rectangles to the images
// and returns 0 on failure without touching memory outside the images; an operation that
// fails leaves the image as it was unless its comment says otherwise. A failing memory
// allocation raises CMemoryException.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/win/types.h"

class CFont;
class CPalette;

namespace uao::gdi {
class Surface;
}  // namespace uao::gdi

class Vemo;

namespace uao::image {
// CombineImage(page part in two levels, mask) in one pass: where stamp is a 24-bit image of
// pos's size and mask an 8-bit grey image (type 5) of the same size, lays stamp over the page
// content under pos, thresholded as VEM_UConvertImage does (black beyond the page), through
// the mask, with the pixels that converting the part, copying it into a blank two-level image
// of pos's size and combining give. False, with nothing changed, for other formats or sizes.
bool CombineOverTwoLevelPage(Vemo& stamp, const Vemo& mask, const Vemo& page, const RECT& pos, int threshold);

// CreateImage(bitCount, width, height, 0, nullptr, 0, 0, 15, 0, 0) and then Clear(value), with
// the pixels written once instead of zeroed first: the same bytes. False when either would
// fail, the image then as it was.
bool CreateClearedImage(Vemo& image, int bitCount, LONG width, LONG height, LONGLONG value);
// The same for CreateImage(like, width, height, 11, 15, 0, 0): like's bit count, colour table
// and resolution.
bool CreateClearedImage(Vemo& image, const BITMAPINFO& like, LONG width, LONG height, LONGLONG value);
// A device context drawing straight on the image's pixels, one logical unit a pixel; null
// while the image is empty. The caller deletes it (DeleteDC) before the image takes another
// block or is deleted.
HDC CreateImageDC(Vemo& image);
}  // namespace uao::image

// Progress of a long operation in percent; returning 0 stops it.
using VemProgress = int (*)(int percent);

constexpr UINT VEM_TEXT_CENTER = 0x1;     // centre each line in the rectangle
constexpr UINT VEM_TEXT_WORDBREAK = 0x2;  // break lines between words at the right edge
constexpr UINT VEM_TEXT_NOPREFIX = 0x4;   // draw '&' as it is instead of underlining the next character

class Vemo {
 public:
  Vemo();
  virtual ~Vemo();
  Vemo(const Vemo&) = delete;
  Vemo& operator=(const Vemo&) = delete;

  int CreateImage(HBITMAP bitmap, HPALETTE palette, int mode, int reserved);
  int CreateImage(BITMAPINFO* description, LONG width, LONG height, int format, int parts, int reserved1,
                  int reserved2);
  int CreateImage(int bitCount, LONG width, LONG height, int colorCount, RGBQUAD* colors, DWORD dpmX, DWORD dpmY,
                  int parts, int reserved1, int reserved2);

  // Fills this image, keeping its size and format, with src scaled by nearest-neighbour
  // sampling: destination pixel x takes source pixel (2x + 1) · srcWidth / (2 · width),
  // and likewise for rows. src may be this image (nothing changes).
  int RescaleImage(Vemo* src, VemProgress progress, int first, int last);
  // Makes this image an independent copy of src: its own block with the same bytes.
  int GenerateImage(Vemo* src, int parts, int reserved1, int reserved2);
  // Converts this image in place to type 5, each pixel becoming its grey level. An image of
  // type 5 stays as it is.
  int ConvertTo256Gray(VemProgress progress, int first, int last);
  // Copies the part srcRect (null: all) of src into this image with its top-left corner at
  // *at (null: (0, 0)). The part is clipped to src and its place to this image, so only
  // pixels present in both are copied; copying nothing is not a failure, an inverted srcRect
  // is. src may be this image, also overlapping.
  int CopyRect(Vemo* src, POINT* at, RECT* srcRect, int mode);
  // Lays this image (the stamp) over a page part through a grey mask. The mask is aligned
  // with this image; the background is read from *at on (null: (0, 0)), so this image's
  // pixel p lies over background pixel *at + p. For each pixel p of part (null: all of this
  // image) covered by both, the mask's grey level m weighs stamp against page per channel:
  //   result = (stamp · (255 − m) + page · m + 127) / 255
  // so mask 0 (black) shows the stamp, 255 (white) the page, and levels between mix them.
  // With m 0 the stamp's pixel value stays exactly as it was. Pixels not covered by the mask
  // and the background stay as they are. An inverted part fails, and so does a background
  // or mask that is this image itself.
  int CombineImage(Vemo* background, Vemo* mask, POINT* at, RECT* part, VemProgress progress, int first, int last);
  // Sets every pixel to value (a pixel value as the type takes it).
  int Clear(LONGLONG value);
  // Draws text in the pixel value with the font, in pixel coordinates (one logical unit per
  // pixel), clipped to rect and to the image. Glyphs are drawn without smoothing, so every
  // pixel touched takes exactly the value. A null text or font fails; an empty rectangle
  // draws nothing.
  int DrawTextA(const char* text, RECT* rect, CFont* font, DWORD value, int mode, UINT format);
  // No undo copy is ever kept: 0 succeeds, any other value fails.
  int EnableUndo(int on);

  // Takes the caller's packed-DIB block as this image's pixels without copying it; the image
  // owns it from now on (and frees the block it held before). Fails, leaving the block the
  // caller's and the image as it was, for a block that is not a valid uncompressed 1, 4, 8,
  // 24 or 32-bit DIB within the caps. Attaching the block the image holds does nothing.
  int Attach(void* dib);
  // Hands the block back, no longer owned; the image is then empty. Null when empty.
  void* Detach();

  // Null while the image is empty.
  BITMAPINFO* GetBI() const;
  // One of the type codes above; -1 while empty.
  int GetImageType() const;
  // A palette of the colour table, owned by the image and valid until it takes another
  // block or is deleted; null for true colour and while empty. count, when given, receives
  // the number of entries.
  HPALETTE GetPalette(int* count) const;
  // 0 while empty.
  LONG GetImageWidth() const;
  LONG GetImageHeight() const;
  // Pixels per metre, as the header holds them.
  DWORD GetDpmX() const;
  DWORD GetDpmY() const;

  // The block held (still owned by the image), for writing it with the codecs or drawing it
  // with StretchDibBlt; null while empty.
  HGLOBAL GetHandle() const { return block_; }

 private:
  // NOLINTNEXTLINE(readability-identifier-naming): the image library's name
  friend int VEM_UConvertImage(Vemo* src, Vemo* dst, int method, int threshold, int reserved);
  friend bool uao::image::CombineOverTwoLevelPage(Vemo& stamp, const Vemo& mask, const Vemo& page, const RECT& pos,
                                                  int threshold);
  friend bool uao::image::CreateClearedImage(Vemo& image, int bitCount, LONG width, LONG height, LONGLONG value);
  friend bool uao::image::CreateClearedImage(Vemo& image, const BITMAPINFO& like, LONG width, LONG height,
                                             LONGLONG value);
  friend HDC uao::image::CreateImageDC(Vemo& image);

  // Takes a block that is known to be valid and frees the one held before. Out of memory it
  // raises and leaves the block to its owner.
  void Adopt(HGLOBAL block);
  // Adopt for a block made here: out of memory the block is freed before the exception passes on.
  void AdoptMade(HGLOBAL block);
  // Takes a block made with unwritten pixels and sets them all to value, which must be
  // accepted.
  int AdoptCleared(HGLOBAL block, LONGLONG value);
  void Release();

  HGLOBAL block_ = nullptr;
  uint8_t* bytes_ = nullptr;
  size_t heldBytes_ = 0;  // header, table and pixels: the block without its slack
  std::unique_ptr<uao::gdi::Surface> surface_;
  mutable HPALETTE palette_ = nullptr;
};

// The standard palette, a 6 × 6 × 6 colour cube (levels 0, 51, ..., 255; red slowest), when
// the screen is a palette device; null on a true-colour screen. The object belongs to the
// library: callers never delete it.
CPalette* VEM_GetStdPalette();  // NOLINT(readability-identifier-naming): the image library's name
// Makes dst, a two-level image (type 0) of src's size, hold src in two levels. src may be of
// any type.
int VEM_UConvertImage(Vemo* src, Vemo* dst, int method, int threshold, int reserved);
