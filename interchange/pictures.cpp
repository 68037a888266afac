/*
 * Converts pictures between packed DIBs in global memory and the top-down samples of a Raster, in
 * both directions. On the way in, the DIB is copied into an image object, brought to 24 bits and
 * read out as RGB, and a mask may be added as alpha. On the way out, NewDib lays out an empty
 * block and the caller fills its rows. Both directions turn the row order round, swap red and
 * blue, and invert the mask.
 */
#include "interchange/pictures.h"

#include <cstring>

#include "host_bindings/image.h"
#include "host_bindings/support.h"
#include "platform/win/global_memory.h"

namespace uao::interchange {
namespace {

// An image object over a copy of the block, which it owns.
bool AttachCopy(Vemo& image, HGLOBAL dib) {
  // The caller's block is only copied and stays the caller's. If Attach refuses the copy, nobody
  // else owns it, so it is freed here.
  if (dib == nullptr) return false;
  HGLOBAL copy = CopyHandle(dib);
  if (copy == nullptr) return false;
  if (image.Attach(copy) == 0) {
    GlobalFree(copy);
    return false;
  }
  return true;
}

size_t Stride(LONG width, int bitCount) { return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4; }

// The image's bottom-up rows start after its header and colour table.
const uint8_t* Pixels(const Vemo& image) {
  const BITMAPINFO* info = image.GetBI();
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // A count of 0 means a full table: at 8 bits 256 entries of 4 bytes, so the pixels start 1024
  // bytes behind the header.
  size_t table = header.biBitCount <= 8 ? (header.biClrUsed != 0 ? header.biClrUsed : (1u << header.biBitCount)) : 0;
  return reinterpret_cast<const uint8_t*>(info) + header.biSize + table * sizeof(RGBQUAD);
}

Raster RgbSamples(Vemo& source) {
  Raster out;
  const LONG width = source.GetImageWidth();
  const LONG height = source.GetImageHeight();
  // Copying into a 24-bit image leaves the conversion from other depths to the library, so the
  // loop below meets one layout only. If a step fails the raster comes back empty.
  Vemo rgb;
  if (width <= 0 || height <= 0 || rgb.CreateImage(24, width, height, 0, nullptr, 0, 0, 15, 0, 0) == 0 ||
      rgb.CopyRect(&source, nullptr, nullptr, 0) == 0) {
    return out;
  }
  out.width = width;
  out.height = height;
  out.components = 3;
  out.samples.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  const uint8_t* rows = Pixels(rgb);
  const size_t stride = Stride(width, 24);
  for (LONG y = 0; y < height; ++y) {
    // Row 0 of the raster is the top one, which a bottom-up DIB stores last.
    const uint8_t* in = rows + stride * static_cast<size_t>(height - 1 - y);
    uint8_t* to = out.samples.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
    for (LONG x = 0; x < width; ++x, in += 3, to += 3) {
      to[0] = in[2];
      to[1] = in[1];
      to[2] = in[0];
    }
  }
  return out;
}

// A new bottom-up packed DIB with a grey ramp for 8 bits; its pixel rows for the caller.
HGLOBAL NewDib(int width, int height, int bitCount, uint8_t** rows) {
  // On success the block is still locked, since `rows` points into it; the caller fills the rows,
  // unlocks the block and then owns it. The zeroed memory also covers the header fields not set
  // here and the padding of the rows.
  const size_t table = bitCount == 8 ? 256 : 0;
  // For 10 by 10 pixels at 8 bits: 40 for the header, 1024 for the table and 12 * 10 for the rows,
  // 1184 bytes in all.
  const size_t size = sizeof(BITMAPINFOHEADER) + table * sizeof(RGBQUAD) + Stride(width, bitCount) * height;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (block == nullptr) return nullptr;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(bytes);
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(bitCount);
  header->biClrUsed = static_cast<DWORD>(table);
  auto* colors = reinterpret_cast<RGBQUAD*>(bytes + sizeof(BITMAPINFOHEADER));
  for (size_t i = 0; i < table; ++i) {
    colors[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  }
  *rows = bytes + sizeof(BITMAPINFOHEADER) + table * sizeof(RGBQUAD);
  return block;
}

}  // namespace

Raster PictureSamples(HGLOBAL dib) {
  Vemo source;
  if (!AttachCopy(source, dib)) return {};
  return RgbSamples(source);
}

Raster MaskedPictureSamples(HGLOBAL picture, HGLOBAL mask) {
  Raster out = PictureSamples(picture);
  Vemo maskImage;
  // From here on a failure returns the picture without alpha, so a mask that is missing or can't
  // be used leaves it opaque.
  if (out.Empty() || !AttachCopy(maskImage, mask)) return out;
  Vemo grey;
  if (maskImage.GetImageType() != 5 && maskImage.ConvertTo256Gray(nullptr, 0, 100) == 0) return out;
  BITMAPINFO* description = maskImage.GetBI();
  // Alpha needs one value for each pixel of the picture, so a mask of another size is scaled to
  // the picture's.
  if (grey.CreateImage(description, out.width, out.height, 5, 15, 0, 0) == 0 ||
      grey.RescaleImage(&maskImage, nullptr, 0, 100) == 0) {
    return out;
  }
  out.alpha.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  const uint8_t* rows = Pixels(grey);
  const size_t stride = Stride(out.width, 8);
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* in = rows + stride * static_cast<size_t>(out.height - 1 - y);
    uint8_t* to = out.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width);
    // The mask counts the other way from alpha: 0 in the mask is fully opaque, 255. AlphaToMaskDib
    // inverts it again, so a value survives the round trip.
    for (int x = 0; x < out.width; ++x) to[x] = static_cast<uint8_t>(255 - in[x]);
  }
  return out;
}

// The result is a new unlocked block that the caller has to free, or nullptr if the raster is
// empty or memory runs out.
HGLOBAL SamplesToDib(const Raster& raster) {
  if (raster.Empty()) return nullptr;
  uint8_t* rows = nullptr;
  HGLOBAL block = NewDib(raster.width, raster.height, 24, &rows);
  if (block == nullptr) return nullptr;
  const size_t stride = Stride(raster.width, 24);
  const size_t components = static_cast<size_t>(raster.components);
  for (int y = 0; y < raster.height; ++y) {
    uint8_t* to = rows + stride * static_cast<size_t>(raster.height - 1 - y);
    const uint8_t* in = raster.samples.data() + static_cast<size_t>(y) * static_cast<size_t>(raster.width) * components;
    for (int x = 0; x < raster.width; ++x, in += components, to += 3) {
      const uint8_t r = in[0];
      // A grey raster has one byte a pixel, which is repeated for all three channels.
      const uint8_t g = components == 3 ? in[1] : in[0];
      const uint8_t b = components == 3 ? in[2] : in[0];
      to[0] = b;
      to[1] = g;
      to[2] = r;
    }
  }
  GlobalUnlock(block);
  return block;
}

HGLOBAL AlphaToMaskDib(const Raster& raster) {
  // Without alpha there is no mask at all, which differs from a mask that is opaque everywhere.
  if (raster.Empty() || raster.alpha.empty()) return nullptr;
  uint8_t* rows = nullptr;
  HGLOBAL block = NewDib(raster.width, raster.height, 8, &rows);
  if (block == nullptr) return nullptr;
  const size_t stride = Stride(raster.width, 8);
  for (int y = 0; y < raster.height; ++y) {
    uint8_t* to = rows + stride * static_cast<size_t>(raster.height - 1 - y);
    const uint8_t* in = raster.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(raster.width);
    for (int x = 0; x < raster.width; ++x) to[x] = static_cast<uint8_t>(255 - in[x]);
  }
  GlobalUnlock(block);
  return block;
}

}  // namespace uao::interchange
