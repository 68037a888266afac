// A 2 x 2 run-length picture of two colours, for the paths that must decode a stored picture.
#pragma once

#include <cstring>

#include "platform/win/global_memory.h"
#include "platform/win/types.h"

namespace uao::annotations::testing {

// The top row `top`, the bottom row `bottom`: an 8-bit run-length block with a table of two
// entries, index 0 the top colour.
inline HGLOBAL RunLengthPicture(COLORREF top, COLORREF bottom) {
  const BYTE runs[] = {2, 1, 0, 0, 2, 0, 0, 1};  // bottom row: two of index 1; top row: two of index 0
  const RGBQUAD table[] = {{GetBValue(top), GetGValue(top), GetRValue(top), 0},
                           {GetBValue(bottom), GetGValue(bottom), GetRValue(bottom), 0}};
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + sizeof table + sizeof runs);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 8;
  header.biCompression = BI_RLE8;
  header.biSizeImage = sizeof runs;
  header.biClrUsed = 2;
  std::memcpy(bytes, &header, sizeof header);
  std::memcpy(bytes + sizeof header, table, sizeof table);
  std::memcpy(bytes + sizeof header + sizeof table, runs, sizeof runs);
  GlobalUnlock(block);
  return block;
}

}  // namespace uao::annotations::testing
