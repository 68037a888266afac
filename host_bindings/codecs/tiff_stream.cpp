/*
 * Lets libtiff work on a TIFF held in memory by giving it callbacks in place of file calls. Open
 * registers the stream object as both the client handle and the message handlers' data, so reads,
 * writes and seeks share one position and messages land in one error text. When an output vector
 * is set it takes precedence over the input bytes, for reading and for the size as well.
 */
#include "host_bindings/codecs/tiff_stream.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host_bindings/codecs/error.h"

namespace uao::codecs {

namespace {

TiffStream* StreamOf(thandle_t h) { return static_cast<TiffStream*>(h); }

uint64_t StreamSize(const TiffStream* s) { return s->output != nullptr ? s->output->size() : s->input.size(); }

// With 10 bytes held and the position at 6, a request for 8 copies 4. The position is tested
// against the end first because the subtraction is unsigned and would wrap.
tmsize_t OnRead(thandle_t h, void* buffer, tmsize_t size) {
  TiffStream* s = StreamOf(h);
  uint64_t total = StreamSize(s);
  if (size <= 0 || s->pos >= total) return 0;
  auto count = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(size), total - s->pos));
  const uint8_t* from = s->output != nullptr ? s->output->data() : s->input.data();
  std::memcpy(buffer, from + s->pos, count);
  s->pos += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t OnWrite(thandle_t h, void* buffer, tmsize_t size) {
  TiffStream* s = StreamOf(h);
  if (s->output == nullptr || size < 0) return 0;
  auto count = static_cast<size_t>(size);
  try {
    // Only a write that passes the end grows the vector, so going back to patch earlier bytes
    // keeps what follows. A seek past the end leaves a gap of zeros: 8 bytes held, position 20 and
    // a write of 4 give 24 bytes.
    if (s->pos + count > s->output->size()) s->output->resize(static_cast<size_t>(s->pos) + count);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::memcpy(s->output->data() + s->pos, buffer, count);
  s->pos += count;
  return size;
}

toff_t OnSeek(thandle_t h, toff_t offset, int whence) {
  TiffStream* s = StreamOf(h);
  uint64_t base = whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? s->pos : StreamSize(s));
  // Offsets are unsigned; a backwards SEEK_CUR arrives as a wrapped value and wraps back.
  s->pos = base + offset;
  return s->pos;
}

int OnClose(thandle_t) { return 0; }

toff_t OnSize(thandle_t h) { return StreamSize(StreamOf(h)); }

int OnMap(thandle_t h, void** base, toff_t* size) {
  TiffStream* s = StreamOf(h);
  // Output is not mapped because a resize can move the vector's storage under a pointer libtiff
  // holds.
  if (s->output != nullptr) return 0;
  *base = const_cast<uint8_t*>(s->input.data());
  *size = s->input.size();
  return 1;
}

void OnUnmap(thandle_t, void*, toff_t) {}

std::string Format(const char* module, const char* fmt, va_list ap) {
  char text[512];
  std::vsnprintf(text, sizeof text, fmt, ap);
  return module != nullptr && *module != '\0' ? std::string(module) + ": " + text : std::string(text);
}

int OnError(TIFF*, void* data, const char* module, const char* fmt, va_list ap) {
  auto* s = static_cast<TiffStream*>(data);
  // Later messages are dropped, so the text names the first failure and not its consequences.
  if (s->error.empty()) s->error = Format(module, fmt, ap);
  return 1;
}

int OnWarning(TIFF*, void* data, const char* module, const char* fmt, va_list ap) {
  auto* s = static_cast<TiffStream*>(data);
  std::string warning = Format(module, fmt, ap);
  // libtiff drops a tag whose value lies past the end of the file and goes on; that file is
  // truncated, and is refused like any other truncated file. Other warnings are ignored.
  if (s->error.empty() && warning.find("IO error") != std::string::npos) s->error = warning;
  return 1;
}

struct OptionsDeleter {
  void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

}  // namespace

// The handle calls back into this object until it is closed, so the stream must outlive it and
// stay at the same address. The options can be freed on return, as libtiff copies their settings
// while opening.
TiffHandle TiffStream::Open(const char* mode, uint64_t maxPixels) {
  std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
  if (!options) Fail("out of memory for the TIFF codec");
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, this);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, this);
  // The largest buffer a page needs is a strip or tile of at most eight bytes a pixel.
  uint64_t cap = std::clamp<uint64_t>(maxPixels * 8, uint64_t{1} << 20, uint64_t{1} << 31);
  // A million pixels allow 8,000,000 bytes; a thousand would give 8,000 and are raised to
  // 1,048,576.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(cap));
  TIFF* tif =
      TIFFClientOpenExt("memory", mode, this, OnRead, OnWrite, OnSeek, OnClose, OnSize, OnMap, OnUnmap, options.get());
  if (tif == nullptr) Fail("TIFF: " + (error.empty() ? std::string("cannot open") : error));
  return TiffHandle(tif);
}

}  // namespace uao::codecs
