/*
 * Turns picture files into packed DIBs and back. Reading takes the whole file in memory, tells the
 * format from its first bytes unless the caller names it, and hands the bytes to that format's
 * decoder. Writing to a path goes through a temporary file that replaces the target only once it
 * is complete. Codec failures travel inside as exceptions, and the public functions turn them into
 * a null, zero, false or empty result with the reason in `why`, which may be null.
 */
#include "host_bindings/codecs/image_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>

#include "host_bindings/codecs/codec_internal.h"
#include "host_bindings/codecs/error.h"

namespace uao::codecs {

namespace {

// Files beyond this are refused before they are read: no picture within the caps is larger.
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 31;

// Goes by `format` alone and does not sniff again. kUnknown leaves the switch and ends in Fail, so
// a return always carries a decoder's result.
DibHandle Decode(Bytes file, ImageFormat format, const ReadLimits& limits) {
  switch (format) {
    case ImageFormat::kBmp:
      return DecodeBmp(file, limits.maxPixels);
    case ImageFormat::kPng:
      return DecodePng(file, limits.maxPixels);
    case ImageFormat::kJpeg:
      return DecodeJpeg(file, limits.maxPixels);
    case ImageFormat::kTiff:
      return DecodeTiff(file, limits.maxPixels);
    case ImageFormat::kUnknown:
      break;
  }
  Fail("not a BMP, PNG, JPEG or TIFF file");
}

// A file's bytes in a buffer of its size, filled by read() without first being cleared.
struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

// Opens a file for reading whole and returns its size, failing for files beyond the cap.
uint64_t OpenWhole(const char* path, std::ifstream& in) {
  if (path == nullptr || *path == '\0') Fail("no file name");
  in.open(path, std::ios::binary | std::ios::ate);
  if (!in) Fail(std::string(path) + ": cannot open: " + std::strerror(errno));
  // The stream was opened at its end, so the position is the file's length. A failed tellg gives
  // -1, which turns into a huge unsigned value and is refused by the cap below.
  auto size = static_cast<uint64_t>(in.tellg());
  if (size > kMaxFileBytes) Fail(std::string(path) + ": file of " + std::to_string(size) + " bytes is too large");
  // Back to the start, else the caller's read would begin at the end of the file.
  in.seekg(0);
  return size;
}

// A short read puts the stream in a failed state, so a file that shrank after its size was taken
// is refused here instead of leaving the end of the buffer unfilled.
void ReadInto(std::ifstream& in, const char* path, uint8_t* to, uint64_t size) {
  if (!in.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(size)))
    Fail(std::string(path) + ": cannot read");
}

FileBytes ReadWholeFile(const char* path) {
  std::ifstream in;
  const uint64_t size = OpenWhole(path, in);
  // new[] without an initialiser leaves the bytes unset, which is fine because ReadInto fills all
  // of them or throws. An empty file gets a one-byte buffer while `size` stays 0.
  FileBytes bytes{std::unique_ptr<uint8_t[]>(new uint8_t[size > 0 ? size : 1]), static_cast<size_t>(size)};
  ReadInto(in, path, bytes.data.get(), size);
  return bytes;
}

// Unlike ReadWholeFile this clears the buffer before filling it, the price of returning a vector
// that ReadFileBytes can hand on.
std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in;
  const uint64_t size = OpenWhole(path, in);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  ReadInto(in, path, bytes.data(), size);
  return bytes;
}

std::vector<uint8_t> Encode(HGLOBAL dib, ImageFormat format, int jpegQuality) {
  if (format == ImageFormat::kBmp) {
    LockedDib locked(dib);
    return EncodeBmp(locked.bytes, locked.layout);
  }
  // The other encoders work on a PlainDib, which converts blocks of a less simple layout first;
  // BMP above takes any valid block as stored. `jpegQuality` matters to JPEG alone.
  PlainDib plain(dib);
  switch (format) {
    case ImageFormat::kPng:
      return EncodePng(plain);
    case ImageFormat::kJpeg:
      return EncodeJpeg(plain, jpegQuality);
    case ImageFormat::kTiff:
      return EncodeTiff(plain);
    default:
      Fail("no writer for this format");
  }
}

// The bytes of a file as pieces written one after another.
using Pieces = std::initializer_list<std::span<const uint8_t>>;

// write() may take fewer bytes than asked, so `done` moves on by what was taken: if 4096 of 10000
// bytes go out, the next call offers 5904 from offset 4096.
void WriteAll(int fd, Pieces pieces, const std::string& name) {
  for (std::span<const uint8_t> piece : pieces) {
    size_t done = 0;
    while (done < piece.size()) {
      ssize_t n = ::write(fd, piece.data() + done, piece.size() - done);
      // A signal arrived before anything was written; the same bytes are offered again.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail(name + ": cannot write: " + std::strerror(errno));
      done += static_cast<size_t>(n);
    }
  }
  // Flushed before ReplaceFile renames, so the final name is not given to contents the system has
  // yet to write out.
  if (::fsync(fd) != 0) Fail(name + ": cannot write: " + std::strerror(errno));
}

// Creates, fills, closes and renames, in that order. The target is touched only by the final
// rename, and a failure at an earlier step removes the temporary file.
bool ReplaceFile(const char* path, Pieces pieces, std::string* why) {
  std::string name = path != nullptr ? path : "";
  // Same directory as the target, because rename() cannot move a file across file systems. mkstemp
  // overwrites the X's in this string, so later steps use the real name.
  std::string temp = name + ".XXXXXX";
  int fd = -1;
  try {
    if (name.empty()) Fail("no file name");
    fd = ::mkstemp(temp.data());
    if (fd < 0) Fail(name + ": cannot create a temporary file: " + std::strerror(errno));
    // mkstemp makes the file private; the output gets the permissions of any new file.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    WriteAll(fd, pieces, name);
    int closed = ::close(fd);
    // Cleared before the result is checked: the descriptor is gone even when close() reports an
    // error, and the handler must not close it twice.
    fd = -1;
    if (closed != 0) Fail(name + ": cannot write: " + std::strerror(errno));
    if (::rename(temp.c_str(), name.c_str()) != 0) Fail(name + ": cannot rename: " + std::strerror(errno));
    return true;
  } catch (const CodecError& e) {
    if (fd >= 0) ::close(fd);
    if (!name.empty()) ::unlink(temp.c_str());
    if (why != nullptr) *why = e.what();
    return false;
  }
}

}  // namespace

ImageFormat SniffFormat(const void* data, size_t size) {
  const auto* b = static_cast<const uint8_t*>(data);
  // The longest signature below is four bytes, so this check keeps every index in range.
  if (b == nullptr || size < 4) return ImageFormat::kUnknown;
  if (b[0] == 'B' && b[1] == 'M') return ImageFormat::kBmp;
  if (b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return ImageFormat::kPng;
  if (b[0] == 0xFF && b[1] == 0xD8) return ImageFormat::kJpeg;
  // The number 42 as 16 bits in the byte order the first two letters announce: low byte first
  // after II, high byte first after MM.
  if ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
      (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42)) {
    return ImageFormat::kTiff;
  }
  return ImageFormat::kUnknown;
}

HGLOBAL ReadImage(const void* data, size_t size, ImageFormat format, std::string* why, const ReadLimits& limits) {
  try {
    // Null with size 0 passes as an empty span, which the decoder has to judge.
    if (data == nullptr && size != 0) Fail("no data");
    // Release gives up the handle's ownership, so the block belongs to the caller.
    return Decode(Bytes(static_cast<const uint8_t*>(data), size), format, limits).Release();
  } catch (const CodecError& e) {
    if (why != nullptr) *why = e.what();
    return nullptr;
  } catch (const std::bad_alloc&) {
    if (why != nullptr) *why = "out of memory";
    return nullptr;
  }
}

// Null or very short data sniffs as kUnknown and so fails in Decode with a reason.
HGLOBAL ReadImage(const void* data, size_t size, std::string* why, const ReadLimits& limits) {
  return ReadImage(data, size, SniffFormat(data, size), why, limits);
}

HGLOBAL ReadImageFile(const char* path, std::string* why, const ReadLimits& limits) {
  FileBytes bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const CodecError& e) {
    if (why != nullptr) *why = e.what();
    return nullptr;
  } catch (const std::bad_alloc&) {
    if (why != nullptr) *why = std::string(path) + ": out of memory";
    return nullptr;
  }
  HGLOBAL dib = ReadImage(bytes.data.get(), bytes.size, why, limits);
  // OpenWhole and ReadInto put the path in their own reasons, but ReadImage knows no path, so it
  // is added here, as in "a.png: out of memory".
  if (dib == nullptr && why != nullptr) *why = std::string(path) + ": " + *why;
  return dib;
}

size_t CountImagePages(const void* data, size_t size, std::string* why) {
  try {
    if (data == nullptr && size != 0) Fail("no data");
    const ImageFormat format = SniffFormat(data, size);
    if (format == ImageFormat::kUnknown) Fail("not a BMP, PNG, JPEG or TIFF file");
    // Only TIFF directories are walked; the other formats count as 1 by signature, without
    // decoding.
    return format == ImageFormat::kTiff ? CountTiffPages(Bytes(static_cast<const uint8_t*>(data), size)) : 1;
  } catch (const CodecError& e) {
    if (why != nullptr) *why = e.what();
  } catch (const std::bad_alloc&) {
    if (why != nullptr) *why = "out of memory";
  }
  return 0;
}

HGLOBAL ReadImagePage(const void* data, size_t size, size_t pageIndex, std::string* why, const ReadLimits& limits) {
  // The first page takes the ordinary route, which works for every format.
  if (pageIndex == 0) return ReadImage(data, size, why, limits);
  try {
    if (data == nullptr && size != 0) Fail("no data");
    if (SniffFormat(data, size) != ImageFormat::kTiff) Fail("only TIFF files have more than one page");
    return DecodeTiff(Bytes(static_cast<const uint8_t*>(data), size), limits.maxPixels, pageIndex).Release();
  } catch (const CodecError& e) {
    if (why != nullptr) *why = e.what();
  } catch (const std::bad_alloc&) {
    if (why != nullptr) *why = "out of memory";
  }
  return nullptr;
}

bool WriteTiffPages(std::span<const HGLOBAL> dibs, std::vector<uint8_t>* out, std::string* why) {
  try {
    // Held by pointer so that the addresses in `pages` stay valid when this vector grows. All
    // pages stay alive until EncodeTiff has returned.
    std::vector<std::unique_ptr<PlainDib>> plain;
    std::vector<const PlainDib*> pages;
    for (HGLOBAL dib : dibs) {
      plain.push_back(std::make_unique<PlainDib>(dib));
      pages.push_back(plain.back().get());
    }
    *out = EncodeTiff(pages);
    return true;
  } catch (const CodecError& e) {
    if (why != nullptr) *why = e.what();
  } catch (const std::bad_alloc&) {
    if (why != nullptr) *why = "out of memory";
  }
  return false;
}

// `out` is assigned only after Encode has returned, so a failure there leaves the caller's bytes
// as they were.
bool WriteImage(HGLOBAL dib, ImageFormat format, std::vector<uint8_t>* out, std::string* why, int jpegQuality) {
  try {
    *out = Encode(dib, format, jpegQuality);
    return true;
  } catch (const CodecError& e) {
    if (why != nullptr) *why = e.what();
  } catch (const std::bad_alloc&) {
    if (why != nullptr) *why = "out of memory";
  }
  return false;
}

bool WriteImageFile(HGLOBAL dib, ImageFormat format, const char* path, std::string* why, int jpegQuality) {
  if (format == ImageFormat::kBmp) {
    // A BMP file is a file header in front of the block: both are written as they are.
    try {
      // Must outlive ReplaceFile, since the second piece points straight into the locked block.
      // Writing the two pieces in turn avoids a second copy of the picture in memory.
      LockedDib locked(dib);
      const BITMAPFILEHEADER header = BmpFileHeader(locked.layout);
      return ReplaceFile(
          path,
          {{reinterpret_cast<const uint8_t*>(&header), sizeof header}, {locked.bytes, locked.layout.TotalBytes()}},
          why);
    } catch (const CodecError& e) {
      if (why != nullptr) *why = e.what();
      return false;
    }
  }
  std::vector<uint8_t> bytes;
  if (!WriteImage(dib, format, &bytes, why, jpegQuality)) return false;
  return WriteFileReplacing(path, bytes, why);
}

bool WriteFileReplacing(const char* path, const std::vector<uint8_t>& bytes, std::string* why) {
  return ReplaceFile(path, {std::span<const uint8_t>(bytes)}, why);
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const char* path, std::string* why) {
  try {
    return ReadFile(path);
  } catch (const CodecError& e) {
    if (why != nullptr) *why = e.what();
  } catch (const std::bad_alloc&) {
    if (why != nullptr) *why = std::string(path) + ": out of memory";
  }
  return std::nullopt;
}

// An inch is 0.0254 m, so 300 dpi gives 3000000 / 254 = 11811.02, rounded to 11811. JPEG writing
// turns that back into 300.
int32_t PelsPerMeterFromInch(double dpi) { return static_cast<int32_t>(std::lround(dpi * 10000.0 / 254.0)); }
int32_t PelsPerMeterFromCm(double dpcm) { return static_cast<int32_t>(std::lround(dpcm * 100.0)); }

}  // namespace uao::codecs
