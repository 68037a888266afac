// PNG through libpng. Palette pictures stay indexed (1, 4 or 8 bits), grey ones take a grey
// table, colour ones become 24 bits. Transparency is composited on white, because the
// pictures are drawn with plain copies onto pages that are white where nothing is printed.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host_bindings/codecs/codec_internal.h"
#include "host_bindings/codecs/error.h"

namespace uao::codecs {

namespace {

// State reached from libpng's callbacks and the setjmp frames; trivially destructible, so a
// longjmp out of libpng skips nothing that needs cleaning.
struct PngJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0;
  // Never exceeds size, because OnPngRead checks before it advances, so size - pos cannot wrap.
  size_t pos = 0;
  char message[320] = "";
  char warning[160] = "";  // the last warning, which often says what the error is about
};

// libpng requires that an error handler does not return. The text goes into the job first, because
// the jump unwinds to whichever of ReadInfo, Configure or ReadImage armed setjmp last, and that
// function only reports false; DecodePng then reads the message from the job.
void OnPngError(png_structp png, png_const_charp text) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  if (job->warning[0] != '\0') {
    std::snprintf(job->message, sizeof job->message, "%s (%s)", text, job->warning);
  } else {
    std::snprintf(job->message, sizeof job->message, "%s", text);
  }
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp png, png_const_charp text) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->warning, sizeof job->warning, "%s", text);
}

void OnPngRead(png_structp png, png_bytep out, size_t count) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  // Comparing with the bytes left, rather than adding count to pos, cannot overflow. png_error
  // does not return, so the copy below runs only when all the bytes are there.
  if (count > job->size - job->pos) png_error(png, "file is truncated");
  std::memcpy(out, job->data + job->pos, count);
  job->pos += count;
}

struct PngReadStruct {
  PngJob job;
  PngReadStruct() {
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning);
    if (job.png != nullptr) job.info = png_create_info_struct(job.png);
    if (job.png == nullptr || job.info == nullptr) Fail("out of memory for the PNG decoder");
  }
  ~PngReadStruct() { png_destroy_read_struct(&job.png, &job.info, nullptr); }
  // libpng holds the address of job as its error pointer, so a copy would report into the wrong
  // object and destroy the same structs twice.
  PngReadStruct(const PngReadStruct&) = delete;
  PngReadStruct& operator=(const PngReadStruct&) = delete;
};

bool ReadInfo(PngJob* job) {
  // Each function that calls into libpng arms its own setjmp, because a jump into a function that
  // has already returned is undefined.
  if (setjmp(png_jmpbuf(job->png))) return false;
  // The limits must be set before png_read_info, which then rejects an oversized header itself.
  png_set_user_limits(job->png, kMaxDibSide, kMaxDibSide);
  png_set_read_fn(job->png, job, OnPngRead);
  png_read_info(job->png, job->info);
  return true;
}

enum class Output { kIndexed, kGrey, kGreyAlpha, kColour, kColourAlpha };

// Requests the conversions that bring a row to the DIB's layout. Depths of 1 and 4 bits pass
// through packed, as a DIB stores them too; 2 bits has no DIB counterpart here and is widened to a
// byte per pixel. The alpha kinds are expanded to 8-bit samples with alpha last.
bool Configure(PngJob* job, Output output, int bitDepth) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_structp png = job->png;
  png_set_scale_16(png);
  switch (output) {
    case Output::kIndexed:
      if (bitDepth == 2) png_set_packing(png);
      break;
    case Output::kGrey:
      if (bitDepth == 2) png_set_expand_gray_1_2_4_to_8(png);
      break;
    case Output::kGreyAlpha:
    case Output::kColourAlpha:
      png_set_expand(png);
      png_set_tRNS_to_alpha(png);
      png_set_bgr(png);
      break;
    case Output::kColour:
      png_set_bgr(png);
      break;
  }
  png_set_interlace_handling(png);
  // Must follow the requests above: it recomputes the row size that DecodePng compares with the
  // DIB stride.
  png_read_update_info(png, job->info);
  return true;
}

bool ReadImage(PngJob* job, png_bytepp rows) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_read_image(job->png, rows);
  // Reads the chunks after the pixels as well, so a file cut off behind its image data still
  // fails.
  png_read_end(job->png, nullptr);
  return true;
}

// Weights the value by alpha and white by the remainder; adding 127 rounds to nearest. Black at
// alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127. Alpha 255 returns the value unchanged, alpha
// 0 returns 255.
uint8_t OnWhite(uint8_t value, uint8_t alpha) {
  return static_cast<uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Source pixels are 2 bytes (grey, alpha) or 4 bytes (colour, alpha) and shrink to 1 or 3. Colour
// channels are copied in order because Configure has already asked for BGR.
void Composite(const uint8_t* src, uint8_t* dst, size_t width, bool grey) {
  if (grey) {
    for (size_t x = 0; x < width; ++x) dst[x] = OnWhite(src[2 * x], src[2 * x + 1]);
    return;
  }
  for (size_t x = 0; x < width; ++x) {
    for (int c = 0; c < 3; ++c) dst[3 * x + c] = OnWhite(src[4 * x + c], src[4 * x + 3]);
  }
}

// Spreads the entries evenly from black to white: with 16 entries, index 5 becomes 5 * 255 / 15 =
// 85. count must be at least 2, or the division is by zero.
void FillGreyTable(RGBQUAD* table, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    auto v = static_cast<uint8_t>(i * 255 / (count - 1));
    table[i] = RGBQUAD{v, v, v, 0};
  }
}

}  // namespace

DibHandle DecodePng(Bytes file, uint64_t maxPixels) {
  // The length test comes first because png_sig_cmp reads 8 bytes. The signature is not consumed:
  // pos stays 0 and libpng reads it again.
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) Fail("not a PNG file (no PNG signature)");
  PngReadStruct reader;
  PngJob* job = &reader.job;
  job->data = file.data();
  job->size = file.size();
  if (!ReadInfo(job)) Fail(std::string("PNG: ") + job->message);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  png_get_IHDR(job->png, job->info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
  CheckDimensions(width, height, maxPixels);
  bool trns = png_get_valid(job->png, job->info, PNG_INFO_tRNS) != 0;

  Output output;
  uint16_t bits;
  uint32_t colours = 0;
  switch (colourType) {
    case PNG_COLOR_TYPE_PALETTE:
      output = Output::kIndexed;
      // The pixels of a 2-bit picture are widened to bytes, but its colour table still holds at
      // most 4 entries.
      bits = bitDepth == 2 ? 8 : static_cast<uint16_t>(bitDepth);
      break;
    case PNG_COLOR_TYPE_GRAY:
      output = trns ? Output::kGreyAlpha : Output::kGrey;
      // Grey keeps 1 or 4 bits only without transparency, since compositing yields in-between
      // greys that need 8 bits. Depths 2 and 16 also end up as 8.
      bits = !trns && (bitDepth == 1 || bitDepth == 4) ? static_cast<uint16_t>(bitDepth) : 8;
      colours = 1u << bits;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      output = Output::kGreyAlpha;
      bits = 8;
      colours = 256;
      break;
    case PNG_COLOR_TYPE_RGB:
      output = trns ? Output::kColourAlpha : Output::kColour;
      bits = 24;
      break;
    default:
      output = Output::kColourAlpha;
      bits = 24;
      break;
  }

  // These pointers refer to storage owned by the info struct, so reader has to stay alive until
  // the colour table is filled.
  png_colorp palette = nullptr;
  int paletteSize = 0;
  png_bytep paletteAlpha = nullptr;
  int alphaCount = 0;
  if (output == Output::kIndexed) {
    if (png_get_PLTE(job->png, job->info, &palette, &paletteSize) == 0 || paletteSize == 0) {
      Fail("PNG: palette picture without a palette");
    }
    if (trns) png_get_tRNS(job->png, job->info, &paletteAlpha, &alphaCount, nullptr);
    colours = static_cast<uint32_t>(std::min(paletteSize, 1 << bitDepth));
  }
  if (!Configure(job, output, bitDepth)) Fail(std::string("PNG: ") + job->message);

  DibHandle dib = NewDib(static_cast<int32_t>(width), static_cast<int32_t>(height), bits, colours, maxPixels);
  auto* block = static_cast<uint8_t*>(GlobalLock(dib.Get()));
  DibLayout layout = CheckDib(block, GlobalSize(dib.Get()));
  RGBQUAD* table = DibColors(block, layout);
  if (output == Output::kIndexed) {
    for (uint32_t i = 0; i < colours; ++i) {
      // The alpha list may be shorter than the palette; entries beyond it are opaque. Blending the
      // table once composites every pixel that uses the entry, so indexed pictures need no alpha
      // pass.
      uint8_t a = static_cast<int>(i) < alphaCount ? paletteAlpha[i] : 255;
      table[i] = RGBQUAD{OnWhite(palette[i].blue, a), OnWhite(palette[i].green, a), OnWhite(palette[i].red, a), 0};
    }
  } else if (colours != 0) {
    FillGreyTable(table, colours);
  }
  png_uint_32 resX = 0, resY = 0;
  int unit = 0;
  // The header fields are pixels per metre in a signed LONG, so a ratio without a unit or a value
  // above INT32_MAX is left out.
  if (png_get_pHYs(job->png, job->info, &resX, &resY, &unit) != 0 && unit == PNG_RESOLUTION_METER &&
      resX <= INT32_MAX && resY <= INT32_MAX) {
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block);
    header->biXPelsPerMeter = static_cast<LONG>(resX);
    header->biYPelsPerMeter = static_cast<LONG>(resY);
  }

  bool alpha = output == Output::kGreyAlpha || output == Output::kColourAlpha;
  size_t rowBytes = png_get_rowbytes(job->png, job->info);
  // Without alpha, libpng writes straight into the DIB rows, so a row must fit the stride. With
  // alpha, the size must match exactly what Composite steps through: 2 bytes a pixel for grey, 4
  // for colour.
  if ((!alpha && rowBytes > layout.stride) || (alpha && rowBytes != size_t{width} * (bits == 8 ? 2 : 4))) {
    GlobalUnlock(dib.Get());
    Fail("PNG: unexpected row size " + std::to_string(rowBytes));
  }
  // The vectors live here and not in ReadImage, so a longjmp back into that function skips no
  // destructor.
  std::vector<png_bytep> rows(height);
  std::vector<uint8_t> decoded;
  if (alpha) {
    decoded.resize(rowBytes * height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = decoded.data() + y * rowBytes;
  } else {
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = DibRow(block, layout, y);
  }
  bool read = ReadImage(job, rows.data());
  if (read && alpha) {
    for (png_uint_32 y = 0; y < height; ++y) Composite(rows[y], DibRow(block, layout, y), width, bits == 8);
  }
  // Unlocked before the result is tested, so a failed read passes through here too.
  GlobalUnlock(dib.Get());
  if (!read) Fail(std::string("PNG: ") + job->message);
  return dib;
}

}  // namespace uao::codecs
