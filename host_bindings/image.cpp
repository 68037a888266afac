/*
 * Ties a locked global block, the surface wrapped round its bytes and a palette made on demand
 * into one image, and replaces them together. The CreateImage overloads and GenerateImage prepare
 * a fresh, unlocked block and pass it to AdoptMade, while Attach checks a caller's block and
 * passes it to Adopt. Adopt wraps the new block before it releases the old state, so an exception
 * from the wrapping leaves the image unchanged.
 */
#include "host_bindings/image.h"

#include <cstring>
#include <vector>

#include "host_bindings/codecs/dib.h"
#include "host_bindings/image_internal.h"
#include "platform/afx/exceptions.h"
#include "platform/gdi/gdi.h"
#include "platform/win/global_memory.h"
#include "platform/win/pixel_limit.h"

using uao::gdi::Surface;
using namespace uao::image;

namespace {

// The blocks an image can hold: valid, uncompressed, of a depth the surfaces draw, within
// the caps.
bool Holdable(const uao::codecs::DibLayout& layout) {
  const uint16_t bits = layout.bitCount;
  return layout.compression == BI_RGB && (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32) &&
         layout.width <= kMaxSide && static_cast<LONG>(layout.rows) <= kMaxSide &&
         static_cast<uint64_t>(layout.width) * layout.rows <= uao::win::PixelLimit();
}

}  // namespace

Vemo::Vemo() = default;

Vemo::~Vemo() { Release(); }

// The surface goes before the block is unlocked and freed, because it points into that memory. All
// fields end empty, so a second call does nothing.
void Vemo::Release() {
  if (palette_ != nullptr) DeleteObject(palette_);
  palette_ = nullptr;
  surface_.reset();
  if (block_ != nullptr) {
    GlobalUnlock(block_);
    GlobalFree(block_);
  }
  block_ = nullptr;
  bytes_ = nullptr;
  heldBytes_ = 0;
}

void Vemo::Adopt(HGLOBAL block) {
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  // The layout is used without a test, so callers must pass a block that ValidateDib accepts.
  const auto layout = uao::codecs::ValidateDib(bytes, GlobalSize(block));
  std::unique_ptr<Surface> surface;
  try {
    surface = Surface::Wrap(reinterpret_cast<BITMAPINFOHEADER*>(bytes), bytes + layout->pixelOffset);
  } catch (...) {
    // Undoes the lock taken above; the block still belongs to the caller, who may free it.
    GlobalUnlock(block);
    throw;
  }
  Release();
  block_ = block;
  bytes_ = bytes;
  // GlobalSize may be larger than the picture, so the layout's sum is kept for GenerateImage to
  // copy. A 10 x 2 image of 8 bits with a full table has 40 + 1024 + 2 * 12 = 1088 bytes.
  heldBytes_ = layout->TotalBytes();
  surface_ = std::move(surface);
}

void Vemo::AdoptMade(HGLOBAL block) {
  try {
    Adopt(block);
  } catch (...) {
    GlobalFree(block);
    throw;
  }
}

int Vemo::Attach(void* dib) {
  if (dib == nullptr) return 0;
  // Adopting the held block again would free it in Release while the new surface still pointed
  // into it.
  if (dib == block_) return 1;
  const auto layout = uao::codecs::ValidateDib(dib);
  if (!layout || !Holdable(*layout)) return 0;
  Adopt(dib);
  return 1;
}

void* Vemo::Detach() {
  HGLOBAL block = block_;
  if (block == nullptr) return nullptr;
  GlobalUnlock(block);
  // With block_ already null, Release drops the palette and surface but neither unlocks nor frees
  // the block being handed back.
  block_ = nullptr;
  Release();
  return block;
}

int Vemo::CreateImage(HBITMAP bitmap, HPALETTE palette, int mode, int /*reserved*/) {
  BITMAP info{};
  if (mode != 1 || bitmap == nullptr || GetObjectA(bitmap, sizeof(info), &info) != sizeof(info)) return 0;
  const int bits = info.bmBitsPixel * info.bmPlanes;
  HGLOBAL block = NewImageBlock(bits, info.bmWidth, info.bmHeight, nullptr, 0, 0, 0);
  if (block == nullptr) return 0;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  auto* header = reinterpret_cast<BITMAPINFO*>(bytes);
  // The pixels start after the full table: at 40 + 2 * 4 = 48 for 1 bit, at 40 + 256 * 4 = 1064
  // for 8 bits.
  const size_t table = bits <= 8 ? (size_t{1} << bits) * sizeof(RGBQUAD) : 0;
  int rows = 0;
  try {
    rows = GetDIBits(uao::gdi::ScreenDC(), bitmap, 0, static_cast<UINT>(info.bmHeight),
                     bytes + sizeof(BITMAPINFOHEADER) + table, header, DIB_RGB_COLORS);
  } catch (...) {
    GlobalUnlock(block);
    GlobalFree(block);
    throw;
  }
  // This must follow GetDIBits, which writes its own colours into the table. The pixel indexes
  // stay as they are, and entries beyond the palette's n keep the bitmap's colours.
  if (palette != nullptr && bits <= 8) {
    PALETTEENTRY entries[256];
    const UINT n = GetPaletteEntries(palette, 0, UINT{1} << bits, entries);
    for (UINT i = 0; i < n; ++i)
      header->bmiColors[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  }
  GlobalUnlock(block);
  if (rows != info.bmHeight) {
    GlobalFree(block);
    return 0;
  }
  AdoptMade(block);
  return 1;
}

int Vemo::CreateImage(BITMAPINFO* description, LONG width, LONG height, int format, int parts, int /*reserved1*/,
                      int /*reserved2*/) {
  if (description == nullptr || parts != 15) return 0;
  const BITMAPINFOHEADER& h = description->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  HGLOBAL block = nullptr;
  if (format == 5) {
    block = NewImageBlock(8, width, height, nullptr, 0, h.biXPelsPerMeter, h.biYPelsPerMeter);
  } else if (format == 11) {
    block = NewBlockLike(*description, width, height, uao::codecs::DibPixels::kZeroed);
  }
  // Null covers an unknown format as well as sizes or depths refused by the block makers.
  if (block == nullptr) return 0;
  AdoptMade(block);
  return 1;
}

int Vemo::CreateImage(int bitCount, LONG width, LONG height, int colorCount, RGBQUAD* colors, DWORD dpmX, DWORD dpmY,
                      int parts, int /*reserved1*/, int /*reserved2*/) {
  // A table and a count must come together or not at all. A negative count with a table passes
  // here and is refused by NewImageBlock.
  if (parts != 15 || (colors == nullptr) != (colorCount == 0)) return 0;
  HGLOBAL block =
      NewImageBlock(bitCount, width, height, colors, colorCount, static_cast<LONG>(dpmX), static_cast<LONG>(dpmY));
  if (block == nullptr) return 0;
  AdoptMade(block);
  return 1;
}

int Vemo::GenerateImage(Vemo* src, int parts, int /*reserved1*/, int /*reserved2*/) {
  if (src == nullptr || src->block_ == nullptr || parts != 15) return 0;
  if (src == this) return 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, src->heldBytes_);
  if (block == nullptr) AfxThrowMemoryException();
  std::memcpy(GlobalLock(block), src->bytes_, src->heldBytes_);
  GlobalUnlock(block);
  AdoptMade(block);
  return 1;
}

int Vemo::EnableUndo(int on) { return on == 0 ? 1 : 0; }

BITMAPINFO* Vemo::GetBI() const { return reinterpret_cast<BITMAPINFO*>(bytes_); }

int Vemo::GetImageType() const { return surface_ ? TypeOf(*surface_) : -1; }

HPALETTE Vemo::GetPalette(int* count) const {
  if (surface_ == nullptr || !surface_->Indexed()) return nullptr;
  const std::vector<RGBQUAD>& table = surface_->Colors();
  if (count != nullptr) *count = static_cast<int>(table.size());
  // Made at the first request and kept until Release, so repeated calls return the same handle; a
  // failed creation is tried again next time.
  if (palette_ == nullptr) {
    std::vector<PALETTEENTRY> entries;
    entries.reserve(table.size());
    for (const RGBQUAD& q : table) entries.push_back(PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
    palette_ = NewPalette(entries);
  }
  return palette_;
}

LONG Vemo::GetImageWidth() const { return surface_ ? surface_->Width() : 0; }
LONG Vemo::GetImageHeight() const { return surface_ ? surface_->Height() : 0; }
DWORD Vemo::GetDpmX() const { return bytes_ ? static_cast<DWORD>(GetBI()->bmiHeader.biXPelsPerMeter) : 0; }
DWORD Vemo::GetDpmY() const { return bytes_ ? static_cast<DWORD>(GetBI()->bmiHeader.biYPelsPerMeter) : 0; }
