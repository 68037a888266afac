// TIFF through libtiff, one page at a time. Bilevel, grey and palette pages of 1, 4 or 8 bits
// keep their depth (bilevel ones with white as 1, whichever way the file counts); every other
// kind is decoded to RGBA by libtiff and composited on white into 24 bits.
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host_bindings/codecs/codec_internal.h"
#include "host_bindings/codecs/error.h"
#include "host_bindings/codecs/tiff_stream.h"
#include "platform/win/pixel_limit.h"

namespace uao::codecs {

namespace {

struct TiffPage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bitsPerSample = 1;
  uint16_t samples = 1;
  // The default does not make a page indexed: DecodeTiff also requires that the tag was really
  // present.
  uint16_t photometric = PHOTOMETRIC_MINISWHITE;
  uint16_t orientation = ORIENTATION_TOPLEFT;
};

// Prefers libtiff's own reason; what is used only when none was reported. Callers that pass an
// empty string have already seen that stream.error is set.
[[noreturn]] void FailTiff(const TiffStream& stream, const std::string& what) {
  Fail("TIFF: " + (stream.error.empty() ? what : stream.error));
}

void FillTable(TIFF* tif, const TiffPage& page, RGBQUAD* table) {
  uint32_t count = 1u << page.bitsPerSample;
  if (page.photometric == PHOTOMETRIC_PALETTE) {
    uint16_t* r = nullptr;
    uint16_t* g = nullptr;
    uint16_t* b = nullptr;
    if (TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) != 1) Fail("TIFF: palette page without a colour map");
    // Some writers store 8-bit values in the 16-bit map; those maps never exceed 255.
    bool eightBit = true;
    for (uint32_t i = 0; i < count; ++i) eightBit = eightBit && r[i] < 256 && g[i] < 256 && b[i] < 256;
    // A 16-bit entry keeps its high byte, 0xFFFF becoming 255; an 8-bit map is taken as it is,
    // since shifting would turn it all black.
    int shift = eightBit ? 0 : 8;
    for (uint32_t i = 0; i < count; ++i) {
      table[i] = RGBQUAD{uint8_t(b[i] >> shift), uint8_t(g[i] >> shift), uint8_t(r[i] >> shift), 0};
    }
    return;
  }
  // Bilevel pages get black, white even when the file counts white as 0, because ReadIndexed
  // inverts their bits instead. Deeper pages keep their bits and have the table reversed: at 4
  // bits, index 5 gives 85, or 170 when white is 0. Changing one side without the other would
  // produce negatives.
  bool bilevel = page.bitsPerSample == 1;
  for (uint32_t i = 0; i < count; ++i) {
    auto v = static_cast<uint8_t>(i * 255 / (count - 1));
    if (page.photometric == PHOTOMETRIC_MINISWHITE && !bilevel) v = static_cast<uint8_t>(255 - v);
    table[i] = RGBQUAD{v, v, v, 0};
  }
}

// Reads the samples of a one-sample page of 1, 4 or 8 bits straight into the rows.
void ReadIndexed(TIFF* tif, const TiffStream& stream, const TiffPage& page, uint8_t* block, const DibLayout& layout) {
  // Rounded up to whole bytes: 10 pixels of 1 bit take 2 bytes.
  const size_t rowBytes = (size_t{page.width} * page.bitsPerSample + 7) / 8;
  // A bottom-left page stores its lowest row first, so only the destination row is mirrored; the
  // file is still read in its own order.
  const bool flip = page.orientation == ORIENTATION_BOTLEFT;
  auto rowAt = [&](uint32_t y) { return DibRow(block, layout, flip ? page.height - 1 - y : y); };
  if (TIFFIsTiled(tif) != 0) {
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
    tmsize_t tileSize = TIFFTileSize(tif);
    tmsize_t tileRow = TIFFTileRowSize(tif);
    // Tags that could not be read leave zero and are refused here. The tile width must fill whole
    // bytes, because tiles are placed with memcpy and not by shifting bits. The last test keeps th
    // rows of tileRow bytes inside the tile buffer.
    if (tw == 0 || th == 0 || tw * uint64_t{page.bitsPerSample} % 8 != 0 || tileSize <= 0 || tileRow <= 0 ||
        static_cast<uint64_t>(tileRow) * th > static_cast<uint64_t>(tileSize)) {
      FailTiff(stream, "bad tile size");
    }
    std::vector<uint8_t> tile(static_cast<size_t>(tileSize));
    for (uint32_t ty = 0; ty < page.height; ty += th) {
      for (uint32_t tx = 0; tx < page.width; tx += tw) {
        if (TIFFReadTile(tif, tile.data(), tx, ty, 0, 0) < 0) FailTiff(stream, "cannot read a tile");
        size_t offset = size_t{tx} * page.bitsPerSample / 8;
        // Tiles at the right edge reach past the page and are clipped. For a page 20 pixels wide
        // at 8 bits with tiles of 16, the second tile starts at offset 16 and copies min(16, 20 -
        // 16) = 4 bytes. The loop below clips the last rows in the same way.
        size_t bytes = std::min(static_cast<size_t>(tileRow), rowBytes - offset);
        for (uint32_t y = ty; y < std::min(page.height, ty + th); ++y) {
          std::memcpy(rowAt(y) + offset, tile.data() + size_t{y - ty} * static_cast<size_t>(tileRow), bytes);
        }
      }
    }
  } else {
    tmsize_t scanline = TIFFScanlineSize(tif);
    // libtiff writes a full scanline straight into the DIB row, so a larger one would run into its
    // neighbour and a smaller one would leave pixels unset.
    if (scanline <= 0 || static_cast<size_t>(scanline) != rowBytes) FailTiff(stream, "bad scanline size");
    for (uint32_t y = 0; y < page.height; ++y) {
      // Rows are asked for in ascending order, since compressed strips cannot in general be read
      // at random.
      if (TIFFReadScanline(tif, rowAt(y), y, 0) < 0) FailTiff(stream, "cannot read row " + std::to_string(y));
    }
  }
  if (page.bitsPerSample == 1 && page.photometric == PHOTOMETRIC_MINISWHITE) {
    // Keeps only the bits that belong to pixels, as the inversion also sets the padding. Width 10
    // gives a shift of 6 and mask 0xC0, keeping two pixels; width 16 gives shift 0 and keeps the
    // whole byte.
    auto lastMask = static_cast<uint8_t>(0xFF << ((8 - page.width % 8) % 8));
    for (uint32_t y = 0; y < page.height; ++y) {
      uint8_t* row = DibRow(block, layout, y);
      for (size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(~row[i]);
      row[rowBytes - 1] &= lastMask;
    }
  }
}

void ReadRgba(TIFF* tif, const TiffStream& stream, const TiffPage& page, uint8_t* block, const DibLayout& layout) {
  std::vector<uint32_t> raster(size_t{page.width} * page.height);
  // Asking for top-left makes raster row 0 the top of the page whatever the file's orientation.
  // The final 1 stops at the first error instead of returning a partly decoded page.
  if (TIFFReadRGBAImageOriented(tif, page.width, page.height, raster.data(), ORIENTATION_TOPLEFT, 1) == 0) {
    FailTiff(stream, "cannot decode the page");
  }
  // libtiff hands out premultiplied alpha, so white shows through by adding what alpha leaves.
  for (uint32_t y = 0; y < page.height; ++y) {
    uint8_t* row = DibRow(block, layout, y);
    const uint32_t* src = raster.data() + size_t{y} * page.width;
    for (size_t x = 0; x < page.width; ++x) {
      uint32_t p = src[x];
      // Half-transparent black has alpha 128 and colour 0, so it becomes 0 + 127 = 127. The cap at
      // 255 matters when a colour value is larger than its alpha, where the byte would otherwise
      // wrap to dark.
      uint32_t rest = 255 - TIFFGetA(p);
      row[3 * x] = static_cast<uint8_t>(std::min<uint32_t>(255, TIFFGetB(p) + rest));
      row[3 * x + 1] = static_cast<uint8_t>(std::min<uint32_t>(255, TIFFGetG(p) + rest));
      row[3 * x + 2] = static_cast<uint8_t>(std::min<uint32_t>(255, TIFFGetR(p) + rest));
    }
  }
}

void ReadResolution(TIFF* tif, BITMAPINFOHEADER* header) {
  float x = 0, y = 0;
  uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) != 1 || TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) != 1) return;
  // Written as a negation so that NaN, which fails every comparison, is refused too. The header
  // then keeps the resolution it had, as it does for a unit other than inch or centimetre.
  if (!(x > 0 && y > 0 && x < 1e6 && y < 1e6)) return;
  if (unit == RESUNIT_INCH) {
    header->biXPelsPerMeter = PelsPerMeterFromInch(x);
    header->biYPelsPerMeter = PelsPerMeterFromInch(y);
  } else if (unit == RESUNIT_CENTIMETER) {
    header->biXPelsPerMeter = PelsPerMeterFromCm(x);
    header->biYPelsPerMeter = PelsPerMeterFromCm(y);
  }
}

// libtiff reads the first directory without its link to the next one, so a file cut inside
// that link would pass; the whole directory must be present.
void CheckFirstDirectory(Bytes file) {
  bool little = file[0] == 'I';
  auto read = [&](size_t at, int bytes) {
    uint32_t v = 0;
    // Builds the number from its lowest byte up, starting at the front for little-endian files and
    // at the back for big-endian ones. There is no bounds check here, so the caller must know that
    // the bytes exist.
    for (int i = 0; i < bytes; ++i) v |= uint32_t{file[at + (little ? i : bytes - 1 - i)]} << (8 * i);
    return v;
  };
  uint64_t offset = read(4, 4);
  if (offset + 2 > file.size()) Fail("TIFF: file ends before the first directory");
  // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link. At offset 8 with 10
  // entries it ends at 8 + 2 + 120 + 4 = 134. The sum is 64-bit, so a huge offset cannot wrap
  // around.
  uint64_t end = offset + 2 + uint64_t{read(static_cast<size_t>(offset), 2)} * 12 + 4;
  if (end > file.size()) Fail("TIFF: file ends inside the first directory");
}

TiffHandle OpenTiff(TiffStream& stream, Bytes file, uint64_t maxPixels) {
  // Only classic TIFF, version 42, passes; BigTIFF uses 43 and has a different directory layout
  // that CheckFirstDirectory could not measure. The 8 bytes also cover the offset it reads.
  if (file.size() < 8 || !((file[0] == 'I' && file[1] == 'I' && file[2] == 42 && file[3] == 0) ||
                           (file[0] == 'M' && file[1] == 'M' && file[2] == 0 && file[3] == 42))) {
    Fail("not a TIFF file (no II*/MM* signature)");
  }
  CheckFirstDirectory(file);
  TiffHandle tiff = stream.Open("r", maxPixels);
  if (!stream.error.empty()) FailTiff(stream, "");
  return tiff;
}

}  // namespace

size_t CountTiffPages(Bytes file) {
  TiffStream stream(file);
  TiffHandle tiff = OpenTiff(stream, file, uao::win::PixelLimit());
  const tdir_t count = TIFFNumberOfDirectories(tiff.get());
  // An error met while following the chain of directories fails the call instead of returning a
  // count that is too low.
  if (!stream.error.empty()) FailTiff(stream, "");
  return count;
}

DibHandle DecodeTiff(Bytes file, uint64_t maxPixels, size_t pageIndex) {
  // Declared before the handle, so the stream still exists when libtiff closes the file.
  TiffStream stream(file);
  TiffHandle tiff = OpenTiff(stream, file, maxPixels);
  TIFF* tif = tiff.get();
  // Opening has already loaded the first directory, so page 0 needs no call. The range test stops
  // 65536 from wrapping to page 0 where tdir_t has 16 bits. The message counts pages from 1.
  if (pageIndex > 0 && (pageIndex > UINT16_MAX || TIFFSetDirectory(tif, static_cast<tdir_t>(pageIndex)) == 0)) {
    Fail("TIFF: there is no page " + std::to_string(pageIndex + 1));
  }
  TiffPage page;
  if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &page.width) != 1 ||
      TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &page.height) != 1) {
    FailTiff(stream, "page without width or length");
  }
  if (page.width == 0 || page.height == 0) Fail("TIFF: empty page");
  CheckDimensions(page.width, page.height, maxPixels);
  // libtiff sizes its tile buffer from the tile tags alone, so a tile may not be larger than the
  // page rounded up to the tile grid of 16.
  if (TIFFIsTiled(tif) != 0) {
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength);
    // A page 20 pixels wide accepts tiles of 32, as 32 is at most 35, but refuses 48. Widening to
    // 64 bits keeps the addition from wrapping.
    if (uint64_t{tileWidth} > uint64_t{page.width} + 15 || uint64_t{tileLength} > uint64_t{page.height} + 15) {
      Fail("TIFF: tile of " + std::to_string(tileWidth) + " x " + std::to_string(tileLength) +
           " is larger than the page");
    }
  }
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &page.bitsPerSample);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &page.samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &page.orientation);
  // Read without a default: when the tag is absent the page is not treated as indexed, and
  // TIFFRGBAImageOK decides below whether libtiff can handle it.
  bool hasPhotometric = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &page.photometric) == 1;
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  if (TIFFIsCODECConfigured(compression) == 0)
    Fail("TIFF: compression " + std::to_string(compression) + " is not supported");

  // Just the layouts that ReadIndexed can copy without rearranging pixels. Mirrored or rotated
  // pages go through ReadRgba even when their depth would fit.
  bool indexed = hasPhotometric && page.samples == 1 &&
                 (page.bitsPerSample == 1 || page.bitsPerSample == 4 || page.bitsPerSample == 8) &&
                 (page.photometric == PHOTOMETRIC_MINISWHITE || page.photometric == PHOTOMETRIC_MINISBLACK ||
                  page.photometric == PHOTOMETRIC_PALETTE) &&
                 (page.orientation == ORIENTATION_TOPLEFT || page.orientation == ORIENTATION_BOTLEFT);
  char reason[1024] = "";
  if (!indexed && TIFFRGBAImageOK(tif, reason) == 0) Fail(std::string("TIFF: ") + reason);

  uint16_t bits = indexed ? page.bitsPerSample : 24;
  DibHandle dib = NewDib(static_cast<int32_t>(page.width), static_cast<int32_t>(page.height), bits,
                         indexed ? 1u << bits : 0, maxPixels);
  auto* block = static_cast<uint8_t*>(GlobalLock(dib.Get()));
  // The lock has no guard object, so any exception is caught to unlock the block and then passed
  // on unchanged.
  try {
    DibLayout layout = CheckDib(block, GlobalSize(dib.Get()));
    ReadResolution(tif, reinterpret_cast<BITMAPINFOHEADER*>(block));
    if (indexed) {
      FillTable(tif, page, DibColors(block, layout));
      ReadIndexed(tif, stream, page, block, layout);
    } else {
      ReadRgba(tif, stream, page, block, layout);
    }
    // Catches errors that libtiff reported without a failing return value, so a damaged page is
    // not handed out as a good one.
    if (!stream.error.empty()) FailTiff(stream, "");
  } catch (...) {
    GlobalUnlock(dib.Get());
    throw;
  }
  GlobalUnlock(dib.Get());
  return dib;
}

}  // namespace uao::codecs
