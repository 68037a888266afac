// TIFF through libtiff: bilevel pictures as CCITT G4 with white as zero (as fax pages are
// stored), grey-ramp pictures as grey, other indexed ones with a colour map, colour ones as
// RGB; all but the bilevel ones deflated; each picture of a multi-page file is one directory. Resolution goes out in
// pixels per centimetre, so a block's pixels per metre come back unchanged.
#include <tiffio.h>

#include <algorithm>
#include <vector>

#include "host_bindings/codecs/codec_internal.h"
#include "host_bindings/codecs/error.h"
#include "host_bindings/codecs/tiff_stream.h"
#include "platform/win/pixel_limit.h"

namespace uao::codecs {

namespace {

bool IsColour(const RGBQUAD& q, uint8_t v) { return q.rgbRed == v && q.rgbGreen == v && q.rgbBlue == v; }

[[noreturn]] void FailWrite(const TiffStream& stream) {
  Fail("TIFF: " + (stream.error.empty() ? std::string("cannot write") : stream.error));
}

// Writes the picture as the current directory and ends it, so the next page starts a new one.
void WritePage(TIFF* tif, const TiffStream& stream, const PlainDib& dib) {
  const DibLayout& l = dib.Layout();
  const RGBQUAD* table = dib.Colors();
  const bool bilevel =
      l.bitCount == 1 && l.colorCount == 2 &&
      ((IsColour(table[0], 0) && IsColour(table[1], 255)) || (IsColour(table[0], 255) && IsColour(table[1], 0)));
  // White as zero: pixels whose index means black stay 1, so a black-first table is inverted.
  const bool invert = bilevel && IsColour(table[0], 0);
  const bool grey = !bilevel && IsGreyRamp(dib);
  const bool palette = l.bitCount <= 8 && !bilevel && !grey;
  const auto width = static_cast<uint32_t>(l.width);

  {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, l.rows);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    uint16_t samples = l.bitCount <= 8 ? 1 : 3;
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bitCount <= 8 ? l.bitCount : 8);
    if (bilevel) {
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
      TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    } else {
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                   grey ? PHOTOMETRIC_MINISBLACK : (palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB));
      TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    }
    std::vector<uint16_t> map;
    if (palette) {
      size_t count = size_t{1} << l.bitCount;
      map.assign(count * 3, 0);
      for (uint32_t i = 0; i < l.colorCount; ++i) {
        map[i] = static_cast<uint16_t>(table[i].rgbRed * 257);
        map[count + i] = static_cast<uint16_t>(table[i].rgbGreen * 257);
        map[2 * count + i] = static_cast<uint16_t>(table[i].rgbBlue * 257);
      }
      TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + count, map.data() + 2 * count);
    }
    const BITMAPINFOHEADER& h = dib.Header();
    if (h.biXPelsPerMeter > 0 && h.biYPelsPerMeter > 0) {
      TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
      TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(h.biXPelsPerMeter / 100.0));
      TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(h.biYPelsPerMeter / 100.0));
    }
    size_t rowBytes = (size_t{width} * (l.bitCount <= 8 ? l.bitCount : 24) + 7) / 8;
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(std::max<size_t>(1, 65536 / rowBytes)));

    std::vector<uint8_t> row(rowBytes);
    for (uint32_t y = 0; y < l.rows; ++y) {
      const uint8_t* src = dib.Row(y);
      if (l.bitCount == 32) {
        for (size_t x = 0; x < width; ++x) {
          row[3 * x] = src[4 * x + 2];
          row[3 * x + 1] = src[4 * x + 1];
          row[3 * x + 2] = src[4 * x];
        }
      } else if (l.bitCount == 24) {
        for (size_t x = 0; x < width; ++x) {
          row[3 * x] = src[3 * x + 2];
          row[3 * x + 1] = src[3 * x + 1];
          row[3 * x + 2] = src[3 * x];
        }
      } else {
        for (size_t i = 0; i < rowBytes; ++i) row[i] = invert ? static_cast<uint8_t>(~src[i]) : src[i];
      }
      if (TIFFWriteScanline(tif, row.data(), y, 0) < 0) FailWrite(stream);
    }
    if (TIFFWriteDirectory(tif) == 0) FailWrite(stream);
  }
}

}  // namespace

std::vector<uint8_t> EncodeTiff(std::span<const PlainDib* const> pages) {
  std::vector<uint8_t> out;
  TiffStream stream(&out);
  {
    TiffHandle tiff = stream.Open("w", uao::win::PixelLimit());
    for (const PlainDib* page : pages) WritePage(tiff.get(), stream, *page);
  }
  if (!stream.error.empty()) FailWrite(stream);
  return out;
}

std::vector<uint8_t> EncodeTiff(const PlainDib& dib) {
  const PlainDib* pages[] = {&dib};
  return EncodeTiff(pages);
}

}  // namespace uao::codecs
