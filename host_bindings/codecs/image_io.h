// Reading picture files into packed DIBs and writing packed DIBs as picture files.
//
// Readers take the whole file in memory (or a path) and return a new GMEM_MOVEABLE block
// owned by the caller, always bottom-up BI_RGB with a 40-byte header:
//   BMP   1, 4, 8, 24, 32 bits as stored; run-length data decoded to 4 or 8 bits; 16-bit and
//         bit-field pictures to 24 bits (32-bit ones stay 32, a stored alpha in the fourth byte).
//   PNG   palette pictures 1, 4 or 8 bits; grey ones 1, 4 or 8 bits with a grey table; colour
//         24 bits; transparency composited on white.
//   JPEG  grey 8 bits with a grey table, colour (YCbCr, RGB, CMYK) 24 bits.
//   TIFF  one page (the first unless asked); bilevel 1 bit with white as 1 (table black, white), grey and palette
//         4 or 8 bits; anything else 24 bits composited on white.
// Resolution stored in a file becomes biXPelsPerMeter/biYPelsPerMeter. A reader returns null
// and says why for a malformed, truncated or hostile file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host_bindings/codecs/dib.h"
#include "platform/win/pixel_limit.h"

namespace uao::codecs {

enum class ImageFormat { kUnknown, kBmp, kPng, kJpeg, kTiff };

// By content: "BM", "\x89PNG", FF D8, "II*\0" or "MM\0*".
ImageFormat SniffFormat(const void* data, size_t size);

struct ReadLimits {
  // Pictures with more pixels are refused before anything is allocated for them.
  uint64_t maxPixels = uao::win::PixelLimit();
};

HGLOBAL ReadImage(const void* data, size_t size, std::string* why = nullptr, const ReadLimits& limits = {});
HGLOBAL ReadImage(const void* data, size_t size, ImageFormat format, std::string* why = nullptr,
                  const ReadLimits& limits = {});
HGLOBAL ReadImageFile(const char* path, std::string* why = nullptr, const ReadLimits& limits = {});

// The number of pages of a picture: the directories of a TIFF file, 1 for the other formats,
// 0 with a reason when the bytes are not a picture these readers take.
size_t CountImagePages(const void* data, size_t size, std::string* why = nullptr);
// Page `pageIndex` (0 first) of a picture; only TIFF files have pages beyond the first.
HGLOBAL ReadImagePage(const void* data, size_t size, size_t pageIndex, std::string* why = nullptr,
                      const ReadLimits& limits = {});

// Writes any valid DIB. BMP keeps the block as it is behind a file header; PNG and TIFF are
// lossless (32-bit pictures are written as RGB, the fourth byte being reserved); TIFF writes
// bilevel pictures as CCITT G4 and others deflated; JPEG uses `jpegQuality`. The resolution
// of the block goes with the picture.
bool WriteImage(HGLOBAL dib, ImageFormat format, std::vector<uint8_t>* out, std::string* why = nullptr,
                int jpegQuality = 90);
// Writes the blocks as the pages of one TIFF file, in order.
bool WriteTiffPages(std::span<const HGLOBAL> dibs, std::vector<uint8_t>* out, std::string* why = nullptr);
// Writes to a temporary file beside `path` and renames it, so a failed write leaves any
// existing file untouched.
bool WriteImageFile(HGLOBAL dib, ImageFormat format, const char* path, std::string* why = nullptr,
                    int jpegQuality = 90);

// Any bytes written the same way: a temporary file beside `path`, on disk, renamed over it.
bool WriteFileReplacing(const char* path, const std::vector<uint8_t>& bytes, std::string* why = nullptr);
// A whole file of at most 2 GiB, or nothing with the reason (naming the file) in `why`.
std::optional<std::vector<uint8_t>> ReadFileBytes(const char* path, std::string* why = nullptr);

}  // namespace uao::codecs
