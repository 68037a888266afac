// Drawing a packed DIB and making a palette of its colours.
#include <algorithm>
#include <vector>

#include "host_bindings/codecs/codec_internal.h"
#include "host_bindings/codecs/error.h"
#include "host_bindings/image_internal.h"
#include "host_bindings/support.h"
#include "platform/gdi/gdi.h"

BOOL StretchDibBlt(HDC dc, int x, int y, int w, int h, HGLOBAL dib, int sx, int sy, int sw, int sh, DWORD rop) {
  try {
    // Plain blocks are drawn in place; others (run-length, bit fields, 16 bits) through a copy.
    const uao::codecs::PlainDib plain(dib);
    const auto rows = static_cast<int>(plain.Layout().rows);
    // StretchDIBits counts the source rows of a bottom-up picture from its lower-left corner.
    const int from = plain.Layout().TopDown() ? sy : rows - sy - sh;
    return StretchDIBits(dc, x, y, w, h, sx, from, sw, sh, plain.Bits(),
                         reinterpret_cast<const BITMAPINFO*>(plain.Data()), DIB_RGB_COLORS, rop) != 0
               ? TRUE
               : FALSE;
  } catch (const uao::codecs::CodecError&) {
    return FALSE;
  }
}

HGLOBAL DecodeDibForDrawing(HGLOBAL dib) {
  try {
    uao::codecs::PlainDib plain(dib);
    return plain.ReleaseConverted();
  } catch (const uao::codecs::CodecError&) {
    return nullptr;
  }
}

uint64_t DibDecodeCount() { return uao::codecs::ConversionCount(); }

HPALETTE CreateDibPalette(HGLOBAL dib) {
  std::vector<PALETTEENTRY> entries;
  try {
    const uao::codecs::LockedDib locked(dib);
    const RGBQUAD* table = uao::codecs::DibColors(locked.bytes, locked.layout);
    // A true-colour table is only a hint for palette devices; 256 entries of it are plenty.
    const uint32_t count = std::min<uint32_t>(locked.layout.colorCount, 256);
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
      entries.push_back(PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0});
  } catch (const uao::codecs::CodecError&) {
    return nullptr;
  }
  return uao::image::NewPalette(entries.empty() ? uao::image::CubeEntries() : entries);
}
