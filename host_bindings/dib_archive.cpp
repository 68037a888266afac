// Pictures stored in archives: a length prefix and a BMP file (layout in support.h).
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "host_bindings/codecs/codec_internal.h"
#include "host_bindings/codecs/error.h"
#include "host_bindings/support.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/win/global_memory.h"
#include "platform/win/pixel_limit.h"

namespace {

constexpr UINT kChunk = 64 * 1024;

// Reads and drops up to `count` bytes; stops at the end of the data.
void Skip(CArchive& ar, ULONGLONG count) {
  std::vector<uint8_t> sink(kChunk);
  while (count > 0) {
    const UINT want = static_cast<UINT>(std::min<ULONGLONG>(count, kChunk));
    const UINT got = ar.Read(sink.data(), want);
    count -= got;
    if (got < want) return;
  }
}

// Takes the n bytes as they arrive, so a length larger than the data left never becomes an
// allocation of that size. False when the data ends first.
bool ReadAll(CArchive& ar, DWORD n, std::vector<uint8_t>& out) {
  while (out.size() < n) {
    const size_t at = out.size();
    const UINT want = static_cast<UINT>(std::min<size_t>(n - at, std::max<size_t>(kChunk, at)));
    out.resize(at + want);
    const UINT got = ar.Read(out.data() + at, want);
    out.resize(at + got);
    if (got < want) return false;
  }
  return true;
}

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// A DIB that needs no conversion: what our own writers and readers produce.
bool IsPlain(const uao::codecs::DibLayout& l) {
  const uint16_t bits = l.bitCount;
  return l.headerSize == sizeof(BITMAPINFOHEADER) && l.compression == BI_RGB && !l.TopDown() &&
         (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32);
}

HGLOBAL Decode(const std::vector<uint8_t>& file) {
  using namespace uao::codecs;
  constexpr size_t kFileHeader = sizeof(BITMAPFILEHEADER);
  if (file.size() < kFileHeader || file[0] != 'B' || file[1] != 'M') return nullptr;
  const uint8_t* dib = file.data() + kFileHeader;
  const auto layout = ValidateDib(dib, file.size() - kFileHeader);
  if (layout && IsPlain(*layout) && U32(file.data() + 10) == kFileHeader + layout->pixelOffset) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, layout->TotalBytes());
    if (block == nullptr) AfxThrowMemoryException();
    std::memcpy(GlobalLock(block), dib, layout->TotalBytes());
    GlobalUnlock(block);
    return block;
  }
  try {
    return DecodeBmp(Bytes(file.data(), file.size()), uao::win::PixelLimit()).Release();
  } catch (const CodecMemoryError&) {
    AfxThrowMemoryException();
  } catch (const CodecError&) {
    return nullptr;
  }
}

}  // namespace

BOOL SaveDIBArchiveFile(HGLOBAL dib, CArchive& ar) {
  std::vector<uint8_t> file;
  try {
    const uao::codecs::LockedDib locked(dib);
    if (locked.layout.TotalBytes() + sizeof(BITMAPFILEHEADER) <= kMaxArchivedDibBytes)
      file = uao::codecs::EncodeBmp(locked.bytes, locked.layout);
  } catch (const uao::codecs::CodecError&) {
    file.clear();
  }
  ar << static_cast<DWORD>(file.size());
  if (!file.empty()) ar.Write(file.data(), static_cast<UINT>(file.size()));
  return file.empty() ? FALSE : TRUE;
}

HGLOBAL ReadDIBArchiveFile(CArchive& ar) {
  DWORD n = 0;
  if (ar.Read(&n, sizeof n) != sizeof n || n == 0) return nullptr;
  if (n > kMaxArchivedDibBytes) {
    Skip(ar, n);
    return nullptr;
  }
  std::vector<uint8_t> file;
  try {
    if (!ReadAll(ar, n, file)) return nullptr;
  } catch (const std::bad_alloc&) {
    Skip(ar, n - file.size());
    AfxThrowMemoryException();
  }
  // Running out of memory is not a picture that cannot be read: it is raised, so that a reader
  // can say what went wrong.
  try {
    return Decode(file);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}
