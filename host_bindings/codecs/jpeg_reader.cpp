// JPEG through libjpeg-turbo: grey pictures become 8 bits with a grey table, colour ones 24
// bits. Every warning of the decoder (corrupt or missing data) fails the picture, so a
// damaged file is refused instead of shown half grey.
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "host_bindings/codecs/codec_internal.h"
#include "host_bindings/codecs/error.h"

// jpeglib.h needs <cstdio> first and defines TRUE and FALSE unless they are macros already, so it
// comes after the Windows types.
#include <jpeglib.h>

namespace uao::codecs {

namespace {

// The decoder's error manager with the jump target; trivially destructible, see PngJob.
struct JpegJob {
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = "";
};

void OnJpegError(j_common_ptr cinfo) {
  auto* job = reinterpret_cast<JpegJob*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, job->message);
  std::longjmp(job->jump, 1);
}

void OnJpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0) OnJpegError(cinfo);
}

struct JpegDecompress {
  jpeg_decompress_struct cinfo{};
  JpegJob job;
  bool created = false;
  JpegDecompress() {
    cinfo.err = jpeg_std_error(&job.errors);
    job.errors.error_exit = OnJpegError;
    job.errors.emit_message = OnJpegMessage;
  }
  ~JpegDecompress() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
  JpegDecompress(const JpegDecompress&) = delete;
  JpegDecompress& operator=(const JpegDecompress&) = delete;
};

// Working memory beyond this (progressive pictures keep all coefficients) fails instead of
// growing without bound.
constexpr long kMaxDecoderMemory = 512L << 20;

bool ReadHeader(JpegDecompress* d, const uint8_t* data, size_t size) {
  if (setjmp(d->job.jump)) return false;
  jpeg_create_decompress(&d->cinfo);
  d->created = true;
  d->cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(&d->cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&d->cinfo, TRUE);
  return true;
}

// `cmykRow` holds one row of four samples when the picture is CMYK, else it is null.
bool Decode(JpegDecompress* d, uint8_t* block, const DibLayout* layout, uint8_t* cmykRow) {
  if (setjmp(d->job.jump)) return false;
  jpeg_decompress_struct* c = &d->cinfo;
  jpeg_start_decompress(c);
  while (c->output_scanline < c->output_height) {
    uint8_t* out = DibRow(block, *layout, c->output_scanline);
    JSAMPROW row = cmykRow != nullptr ? cmykRow : out;
    jpeg_read_scanlines(c, &row, 1);
    if (cmykRow == nullptr) continue;
    // Adobe writes CMYK inverted (255 is no ink).
    bool inverted = c->saw_Adobe_marker;
    for (size_t x = 0; x < c->output_width; ++x) {
      const uint8_t* s = cmykRow + 4 * x;
      int k = inverted ? s[3] : 255 - s[3];
      for (int i = 0; i < 3; ++i)
        out[3 * x + 2 - i] = static_cast<uint8_t>(((inverted ? s[i] : 255 - s[i]) * k + 127) / 255);
    }
  }
  jpeg_finish_decompress(c);
  return true;
}

}  // namespace

DibHandle DecodeJpeg(Bytes file, uint64_t maxPixels) {
  if (file.size() < 3 || file[0] != 0xFF || file[1] != 0xD8) Fail("not a JPEG file (no start-of-image marker)");
  JpegDecompress d;
  if (!ReadHeader(&d, file.data(), file.size())) Fail(std::string("JPEG: ") + d.job.message);
  jpeg_decompress_struct& c = d.cinfo;
  CheckDimensions(c.image_width, c.image_height, maxPixels);
  bool grey = c.jpeg_color_space == JCS_GRAYSCALE;
  bool cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
  c.out_color_space = grey ? JCS_GRAYSCALE : (cmyk ? JCS_CMYK : JCS_EXT_BGR);

  uint16_t bits = grey ? 8 : 24;
  DibHandle dib = NewDib(static_cast<int32_t>(c.image_width), static_cast<int32_t>(c.image_height), bits,
                         grey ? 256 : 0, maxPixels);
  auto* block = static_cast<uint8_t*>(GlobalLock(dib.Get()));
  DibLayout layout = CheckDib(block, GlobalSize(dib.Get()));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block);
  if (grey) {
    RGBQUAD* table = DibColors(block, layout);
    for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{uint8_t(i), uint8_t(i), uint8_t(i), 0};
  }
  if (c.saw_JFIF_marker && c.X_density > 0 && c.Y_density > 0 && (c.density_unit == 1 || c.density_unit == 2)) {
    header->biXPelsPerMeter = c.density_unit == 1 ? PelsPerMeterFromInch(c.X_density) : PelsPerMeterFromCm(c.X_density);
    header->biYPelsPerMeter = c.density_unit == 1 ? PelsPerMeterFromInch(c.Y_density) : PelsPerMeterFromCm(c.Y_density);
  }
  std::vector<uint8_t> cmykRow(cmyk ? size_t{c.image_width} * 4 : 0);
  bool decoded = Decode(&d, block, &layout, cmyk ? cmykRow.data() : nullptr);
  GlobalUnlock(dib.Get());
  if (!decoded) Fail(std::string("JPEG: ") + d.job.message);
  return dib;
}

}  // namespace uao::codecs
