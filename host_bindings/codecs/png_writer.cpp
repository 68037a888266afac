// PNG through libpng: grey-ramp pictures as grey, other indexed ones with a palette, colour
// ones as 8-bit RGB.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "host_bindings/codecs/codec_internal.h"
#include "host_bindings/codecs/error.h"

namespace uao::codecs {

namespace {

// Trivially destructible state for the callbacks and the setjmp frame.
struct PngWriteJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // A pointer to the vector owned by EncodePng, which keeps this struct trivially destructible; it
  // must be set before Write, as OnWrite dereferences it.
  std::vector<uint8_t>* out = nullptr;
  char message[160] = "";
};

void OnError(png_structp png, png_const_charp text) {
  auto* job = static_cast<PngWriteJob*>(png_get_error_ptr(png));
  std::snprintf(job->message, sizeof job->message, "%s", text);
  png_longjmp(png, 1);
}

// Warnings are dropped; without a handler libpng would print them to stderr.
void OnWarning(png_structp, png_const_charp) {}

// A C++ exception must not travel through libpng's C frames, so a failed allocation becomes a PNG
// error. png_error is raised after the catch block has ended, because jumping out of the handler
// would skip the release of the exception object.
void OnWrite(png_structp png, png_bytep data, size_t size) {
  auto* job = static_cast<PngWriteJob*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    job->out->insert(job->out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");
}

// The vector needs no flushing, but a null flush function would make libpng fall back to its own,
// which expects a FILE.
void OnFlush(png_structp) {}

struct PngWriteStruct {
  PngWriteJob job;
  PngWriteStruct() {
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
    if (job.png != nullptr) job.info = png_create_info_struct(job.png);
    if (job.png == nullptr || job.info == nullptr) Fail("out of memory for the PNG encoder");
  }
  ~PngWriteStruct() { png_destroy_write_struct(&job.png, &job.info); }
  PngWriteStruct(const PngWriteStruct&) = delete;
  PngWriteStruct& operator=(const PngWriteStruct&) = delete;
};

// Everything Write needs, as plain values worked out beforehand, so that no object with a
// destructor is created in the function that longjmp returns to.
struct PngShape {
  png_uint_32 width;
  png_uint_32 height;
  int bitDepth;
  int colourType;
  const png_color* palette;
  int paletteSize;
  bool filler;
  png_uint_32 xPelsPerMeter;
  png_uint_32 yPelsPerMeter;
};

// The order matters: header, palette and resolution must be set before png_write_info emits them.
// The BGR and filler requests follow it, as they describe the rows in memory and not the file. Any
// libpng error returns false with the text in job->message.
bool Write(PngWriteJob* job, const PngShape* shape, png_bytepp rows) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_structp png = job->png;
  png_set_write_fn(png, job, OnWrite, OnFlush);
  png_set_IHDR(png, job->info, shape->width, shape->height, shape->bitDepth, shape->colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (shape->palette != nullptr) png_set_PLTE(png, job->info, shape->palette, shape->paletteSize);
  if (shape->xPelsPerMeter > 0 && shape->yPelsPerMeter > 0) {
    png_set_pHYs(png, job->info, shape->xPelsPerMeter, shape->yPelsPerMeter, PNG_RESOLUTION_METER);
  }
  png_write_info(png, job->info);
  if (shape->colourType == PNG_COLOR_TYPE_RGB) png_set_bgr(png);
  if (shape->filler) png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PlainDib& dib) {
  const DibLayout& l = dib.Layout();
  const BITMAPINFOHEADER& h = dib.Header();
  PngShape shape{};
  shape.width = static_cast<png_uint_32>(l.width);
  shape.height = l.rows;
  // The header fields are signed; zero or negative becomes 0, and Write leaves the resolution out
  // unless both are positive.
  shape.xPelsPerMeter = h.biXPelsPerMeter > 0 ? static_cast<png_uint_32>(h.biXPelsPerMeter) : 0;
  shape.yPelsPerMeter = h.biYPelsPerMeter > 0 ? static_cast<png_uint_32>(h.biYPelsPerMeter) : 0;
  std::vector<png_color> palette;
  if (l.bitCount <= 8) {
    shape.bitDepth = l.bitCount;
    // In a grey ramp the index already serves as the grey sample, so the pixels go out unchanged
    // and no palette is stored.
    if (IsGreyRamp(dib)) {
      shape.colourType = PNG_COLOR_TYPE_GRAY;
    } else {
      // Pixels may name entries past the table; PNG needs every used index in the palette.
      shape.colourType = PNG_COLOR_TYPE_PALETTE;
      // With 16 table colours but a highest index of 20, the palette gets 21 entries; 16 to 20
      // stay zero, which is black.
      palette.resize(std::max(l.colorCount, HighestIndex(dib) + 1));
      for (uint32_t i = 0; i < l.colorCount; ++i) {
        const RGBQUAD& c = dib.Colors()[i];
        palette[i] = png_color{c.rgbRed, c.rgbGreen, c.rgbBlue};
      }
      shape.palette = palette.data();
      shape.paletteSize = static_cast<int>(palette.size());
    }
  } else {
    shape.bitDepth = 8;
    shape.colourType = PNG_COLOR_TYPE_RGB;
    // 32-bit rows carry a fourth byte per pixel, which libpng drops on writing; 24-bit rows have
    // none.
    shape.filler = l.bitCount == 32;
  }
  std::vector<png_bytep> rows(l.rows);
  // The cast only satisfies libpng's signature: it copies each row into its own buffer before
  // transforming it.
  for (uint32_t y = 0; y < l.rows; ++y) rows[y] = const_cast<png_bytep>(dib.Row(y));

  // Declared before writer, so it outlives the libpng struct whose callback appends to it.
  std::vector<uint8_t> out;
  PngWriteStruct writer;
  writer.job.out = &out;
  if (!Write(&writer.job, &shape, rows.data())) Fail(std::string("PNG: ") + writer.job.message);
  return out;
}

}  // namespace uao::codecs
