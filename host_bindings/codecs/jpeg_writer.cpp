// JPEG through libjpeg-turbo: grey-ramp pictures as grey, everything else as colour.
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host_bindings/codecs/codec_internal.h"
#include "host_bindings/codecs/error.h"

// jpeglib.h needs <cstdio> first and defines TRUE and FALSE unless they are macros already, so it
// comes after the Windows types.
#include <jpeglib.h>

namespace uao::codecs {

namespace {

// `errors` has to stay the first member: libjpeg knows only its address, and OnError casts that
// back to the whole job.
struct JpegWriteJob {
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = "";
};

// libjpeg does not expect error_exit to return, so this keeps the text and jumps to the setjmp in
// Compress.
void OnError(j_common_ptr cinfo) {
  auto* job = reinterpret_cast<JpegWriteJob*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, job->message);
  std::longjmp(job->jump, 1);
}

// Drops warnings and trace messages, which libjpeg would otherwise print to stderr; errors still
// reach OnError.
void OnMessage(j_common_ptr, int) {}

// Owns the compressor and its output, so both are released after a jump too: the object lives in
// EncodeJpeg, outside the frames that longjmp skips.
struct JpegCompress {
  jpeg_compress_struct cinfo{};
  JpegWriteJob job;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool created = false;
  JpegCompress() {
    cinfo.err = jpeg_std_error(&job.errors);
    job.errors.error_exit = OnError;
    job.errors.emit_message = OnMessage;
  }
  ~JpegCompress() {
    if (created) jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocates with malloc, hence free and not delete.
    std::free(buffer);
  }
  JpegCompress(const JpegCompress&) = delete;
  JpegCompress& operator=(const JpegCompress&) = delete;
};

// `expand` receives one colour row per picture row when the rows need converting first.
bool Compress(JpegCompress* c, const PlainDib* dib, bool grey, int quality, uint8_t* expand) {
  // longjmp runs no destructors, so nothing in this function may own memory; `expand` is a plain
  // pointer for that reason.
  if (setjmp(c->job.jump)) return false;
  jpeg_compress_struct* ci = &c->cinfo;
  jpeg_create_compress(ci);
  c->created = true;
  jpeg_mem_dest(ci, &c->buffer, &c->size);
  const DibLayout& l = dib->Layout();
  ci->image_width = static_cast<JDIMENSION>(l.width);
  ci->image_height = l.rows;
  ci->input_components = grey ? 1 : (l.bitCount == 32 ? 4 : 3);
  ci->in_color_space = grey ? JCS_GRAYSCALE : (l.bitCount == 32 ? JCS_EXT_BGRX : JCS_EXT_BGR);
  // Needs in_color_space set already, as it derives the file's colour space from it. It also
  // resets quality and density, so both are set afterwards.
  jpeg_set_defaults(ci);
  jpeg_set_quality(ci, quality, TRUE);
  const BITMAPINFOHEADER& h = dib->Header();
  if (h.biXPelsPerMeter > 0 && h.biYPelsPerMeter > 0) {
    ci->density_unit = 1;
    // Unit 1 is dots per inch: 11811 pels per metre * 0.0254 = 299.9994, stored as 300. The fields
    // have 16 bits, hence the cap.
    ci->X_density = static_cast<UINT16>(std::min<long>(65535, std::lround(h.biXPelsPerMeter * 0.0254)));
    ci->Y_density = static_cast<UINT16>(std::min<long>(65535, std::lround(h.biYPelsPerMeter * 0.0254)));
  }
  jpeg_start_compress(ci, TRUE);
  const RGBQUAD* table = dib->Colors();
  const auto width = static_cast<uint32_t>(l.width);
  while (ci->next_scanline < ci->image_height) {
    const uint8_t* src = dib->Row(ci->next_scanline);
    auto* row = const_cast<JSAMPROW>(src);
    if (expand != nullptr) {
      for (size_t x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits: at 4 bits x = 3 is the low half of byte 1,
        // at 1 bit x = 10 is byte 1 shifted right by 5.
        uint32_t index = l.bitCount == 8   ? src[x]
                         : l.bitCount == 4 ? (src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F
                                           : (src[x / 8] >> (7 - x % 8)) & 1;
        // An index beyond the colour table becomes black instead of reading past its end.
        RGBQUAD q = index < l.colorCount ? table[index] : RGBQUAD{0, 0, 0, 0};
        expand[3 * x] = q.rgbBlue;
        expand[3 * x + 1] = q.rgbGreen;
        expand[3 * x + 2] = q.rgbRed;
      }
      row = expand;
    }
    jpeg_write_scanlines(ci, &row, 1);
  }
  jpeg_finish_compress(ci);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const PlainDib& dib, int quality) {
  if (quality < 1 || quality > 100) Fail("JPEG quality " + std::to_string(quality) + " is not within 1 to 100");
  const DibLayout& l = dib.Layout();
  bool grey = l.bitCount == 8 && IsGreyRamp(dib);
  // Grey ramps of 1 or 4 bits also go this way, as libjpeg takes whole bytes per sample.
  bool indexed = l.bitCount <= 8 && !grey;
  std::vector<uint8_t> expand(indexed ? static_cast<size_t>(l.width) * 3 : 0);
  JpegCompress c;
  if (!Compress(&c, &dib, grey, quality, indexed ? expand.data() : nullptr))
    Fail(std::string("JPEG: ") + c.job.message);
  // Copied, because `c` frees its buffer on return.
  return std::vector<uint8_t>(c.buffer, c.buffer + c.size);
}

}  // namespace uao::codecs
