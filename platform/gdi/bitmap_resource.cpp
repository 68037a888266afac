/*
 * Loads a bitmap resource into a DIB section. FindPixelRows checks the header and works out where
 * the rows start, and LoadBitmapA copies them from there, returning null when the resource is
 * missing or unusable.
 */
#include "platform/gdi/bitmap_resource.h"

#include <cstring>

#include "platform/gdi/gdi.h"

namespace {

struct PixelRows {
  size_t offset = 0;  // after the header and the colour table; 0 when the DIB is unusable
  size_t size = 0;
};

// Where the rows of an uncompressed packed DIB of a supported depth lie in the bytes.
PixelRows FindPixelRows(const BYTE* bytes, DWORD size) {
  BITMAPINFOHEADER header;
  if (size < sizeof header) return {};
  // Copied out because resource bytes need not be aligned for the structure.
  std::memcpy(&header, bytes, sizeof header);
  if (header.biSize < sizeof header || header.biSize > size || header.biWidth <= 0 || header.biHeight == 0 ||
      header.biPlanes != 1 || header.biCompression != BI_RGB) {
    return {};
  }
  const WORD bits = header.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return {};
  const DWORD maxColours = bits <= 8 ? 1u << bits : 0;
  // Zero means a full table, 16 colours at 4 bits. Deeper DIBs may still carry a palette, which
  // must be skipped.
  const DWORD colours = header.biClrUsed != 0 ? header.biClrUsed : maxColours;
  if (colours > maxColours && bits <= 8) return {};
  // Rows are padded to four bytes: 10 pixels at 24 bits take 30 bytes, stored as 32.
  const uint64_t stride = (uint64_t{static_cast<DWORD>(header.biWidth)} * bits + 31) / 32 * 4;
  const uint64_t rows = header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight;
  const uint64_t end = header.biSize + uint64_t{colours} * sizeof(RGBQUAD);
  if (end + stride * rows > size) return {};
  return {static_cast<size_t>(end), static_cast<size_t>(stride * rows)};
}

}  // namespace

HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR name) {
  HRSRC found = FindResourceA(hInstance, name, RT_BITMAP);
  if (found == nullptr) return nullptr;
  const DWORD size = SizeofResource(hInstance, found);
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, found)));
  const PixelRows rows = FindPixelRows(bytes, size);
  if (rows.offset == 0) return nullptr;
  void* bits = nullptr;
  HBITMAP bitmap =
      CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(bytes), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  // The section was made from the same header, so row order and padding match and one copy
  // suffices.
  std::memcpy(bits, bytes + rows.offset, rows.size);
  return bitmap;
}
