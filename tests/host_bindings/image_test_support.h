// Helpers of the image object tests: small images built from pixel values, and their values
// read back, rows from the top.
#pragma once

#include <cstdint>
#include <vector>

#include "host_bindings/codecs/dib.h"
#include "host_bindings/image.h"
#include "platform/win/global_memory.h"

namespace uao::image::testing {

using Rows = std::vector<std::vector<uint32_t>>;

// The pixel values of an image: indices, or 0x00RRGGBB for 24 and 32 bits.
inline Rows Values(const Vemo& image) {
  Rows rows;
  const auto* block = reinterpret_cast<const uint8_t*>(image.GetBI());
  if (block == nullptr) return rows;
  const auto layout = codecs::ValidateDib(block, GlobalSize(image.GetHandle()));
  if (!layout) return rows;
  for (uint32_t y = 0; y < layout->rows; ++y) {
    const uint8_t* row = codecs::DibRow(block, *layout, y);
    std::vector<uint32_t> out;
    for (int32_t x = 0; x < layout->width; ++x) {
      const auto ux = static_cast<size_t>(x);
      switch (layout->bitCount) {
        case 1:
          out.push_back((row[ux / 8] >> (7 - ux % 8)) & 1);
          break;
        case 4:
          out.push_back((row[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0xF);
          break;
        case 8:
          out.push_back(row[ux]);
          break;
        default: {
          const uint8_t* p = row + ux * (layout->bitCount / 8);
          out.push_back((uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]);
        }
      }
    }
    rows.push_back(out);
  }
  return rows;
}

// Writes pixel values (as Values reads them) into an image of their size.
inline void SetValues(Vemo& image, const Rows& values) {
  auto* block = reinterpret_cast<uint8_t*>(image.GetBI());
  const auto layout = codecs::ValidateDib(block, GlobalSize(image.GetHandle()));
  for (uint32_t y = 0; y < layout->rows; ++y) {
    uint8_t* row = codecs::DibRow(block, *layout, y);
    for (size_t x = 0; x < values[y].size(); ++x) {
      const uint32_t v = values[y][x];
      switch (layout->bitCount) {
        case 1: {
          const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
          row[x / 8] = static_cast<uint8_t>(v != 0 ? row[x / 8] | bit : row[x / 8] & ~bit);
          break;
        }
        case 4:
          row[x / 2] = static_cast<uint8_t>(x % 2 == 0 ? (row[x / 2] & 0x0F) | (v << 4) : (row[x / 2] & 0xF0) | v);
          break;
        case 8:
          row[x] = static_cast<uint8_t>(v);
          break;
        default: {
          uint8_t* p = row + x * (layout->bitCount / 8);
          p[0] = static_cast<uint8_t>(v);
          p[1] = static_cast<uint8_t>(v >> 8);
          p[2] = static_cast<uint8_t>(v >> 16);
        }
      }
    }
  }
}

// An image of the bit count with the given table (none: the default one) holding `values`.
inline void Make(Vemo& image, int bits, const Rows& values, const std::vector<RGBQUAD>& table = {}) {
  RGBQUAD* colors = table.empty() ? nullptr : const_cast<RGBQUAD*>(table.data());
  image.CreateImage(bits, static_cast<LONG>(values[0].size()), static_cast<LONG>(values.size()),
                    static_cast<int>(table.size()), colors, 0, 0, 15, 0, 0);
  SetValues(image, values);
}

constexpr RGBQUAD Quad(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }

}  // namespace uao::image::testing
