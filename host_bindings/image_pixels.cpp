/*
 * Translates between colours, pixel values and grey levels by the type of a surface, and builds
 * the blocks and palettes that images use. TypeOf picks the rule; PixelMapper, PixelConverter and
 * GreyReader work out tables from it once, so that converting many pixels is mostly a lookup. They
 * keep references to their surfaces, which must outlive them, and their tables do not follow later
 * colour changes. NewBlockLike reads a description and leaves the size and depth checks to
 * NewImageBlock.
 */
#include <algorithm>
#include <cstring>

#include "host_bindings/codecs/dib.h"
#include "host_bindings/image_internal.h"
#include "platform/afx/exceptions.h"
#include "platform/gdi/gdi.h"
#include "platform/win/global_memory.h"
#include "platform/win/pixel_limit.h"

using uao::gdi::Surface;

namespace uao::image {

namespace {

bool IsGrey(const RGBQUAD& q) { return q.rgbRed == q.rgbGreen && q.rgbGreen == q.rgbBlue; }

bool SameColour(const RGBQUAD& a, const RGBQUAD& b) {
  return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

// The order of the table counts too: the same colours at other indexes make the formats differ,
// since copied indexes would then show wrong colours.
bool SameFormat(const Surface& a, const Surface& b) {
  if (a.Bpp() != b.Bpp()) return false;
  if (a.Bpp() > 8) return true;
  for (size_t i = 0; i < a.Colors().size(); ++i)
    if (!SameColour(a.Colors()[i], b.Colors()[i])) return false;
  return true;
}

BYTE Level(uint32_t level) { return static_cast<BYTE>(level); }

}  // namespace

int TypeOf(const Surface& s) {
  const std::vector<RGBQUAD>& t = s.Colors();
  switch (s.Bpp()) {
    case 1: {
      const bool blackWhite = IsGrey(t[0]) && IsGrey(t[1]) &&
                              ((t[0].rgbRed == 0 && t[1].rgbRed == 255) || (t[0].rgbRed == 255 && t[1].rgbRed == 0));
      return blackWhite ? 0 : 2;
    }
    case 4:
      for (const RGBQUAD& q : t)
        if (!IsGrey(q)) return 3;
      return 4;
    case 8: {
      // Entry i of the ramp is the word i · 0x010101 with any fourth byte; every entry is
      // looked at without an early way out, so the loop is done in vectors.
      bool ramp = true;
      for (size_t i = 0; i < t.size(); ++i) {
        uint32_t word = 0;
        std::memcpy(&word, &t[i], sizeof word);
        // Masking drops the fourth byte. Entry 200 must read 0xC8C8C8, which is 200 * 0x010101.
        ramp &= (word & 0x00FFFFFFu) == static_cast<uint32_t>(i) * 0x010101u;
      }
      return ramp ? 5 : 10;
    }
    default:
      return s.Bpp();
  }
}

PixelMapper::PixelMapper(const Surface& surface) : surface_(surface), type_(TypeOf(surface)) {
  if (type_ == 0) {
    // Index of black, as the table may hold white first. In that case black is 1, so grey 127
    // gives pixel 1 and grey 128 gives pixel 0.
    const uint32_t black = surface.Colors()[0].rgbRed == 0 ? 0 : 1;
    byGrey_.resize(256);
    for (uint32_t g = 0; g < 256; ++g) byGrey_[g] = g < 128 ? black : 1 - black;
  } else if (type_ == 5) {
    byGrey_.resize(256);
    for (uint32_t g = 0; g < 256; ++g) byGrey_[g] = g;
  } else if (type_ == 4) {
    byGrey_.resize(256);
    // With the default 16-grey ramp in steps of 17, grey 100 goes to entry 6 (level 102) rather
    // than entry 5 (level 85).
    for (uint32_t g = 0; g < 256; ++g) byGrey_[g] = surface.NearestIndex(RGB(Level(g), Level(g), Level(g)));
  }
}

uint32_t PixelMapper::operator()(COLORREF color) const {
  color &= 0x00FFFFFF;
  // An empty table marks the types that match by colour instead of grey. Pure red has grey level
  // (77 * 255 + 128) / 256 = 77, so a two-level surface makes it black.
  if (!byGrey_.empty()) return byGrey_[Luminance(color)];
  return surface_.ColorToPixel(color);
}

HGLOBAL NewBlockLike(const BITMAPINFO& description, LONG width, LONG height, codecs::DibPixels pixels) {
  const BITMAPINFOHEADER& h = description.bmiHeader;
  if (h.biCompression != BI_RGB) return nullptr;
  const int entries = h.biBitCount <= 8 ? 1 << h.biBitCount : 0;
  // A count of 0 stands for the full table and a larger one is cut to it: at 8 bits, 300 becomes
  // 256 while 16 stays 16. True colour ends with 0, so a hint table there is ignored.
  const int used =
      h.biClrUsed == 0 || h.biClrUsed > static_cast<DWORD>(entries) ? entries : static_cast<int>(h.biClrUsed);
  // Stepping by biSize finds the table behind longer headers too, where bmiColors would point into
  // the header.
  const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(&description) + h.biSize);
  return NewImageBlock(h.biBitCount, width, height, used > 0 ? table : nullptr, used, h.biXPelsPerMeter,
                       h.biYPelsPerMeter, pixels);
}

std::optional<uint32_t> PixelOfValue(const Surface& surface, LONGLONG value) {
  if (!ValueAccepted(value)) return std::nullopt;
  const int type = TypeOf(surface);
  // Type 0 takes colours even for small values: 1 is a very dark red and becomes black, whatever
  // entry 1 holds. On the grey ramp, 0xA0 is index 160, and 0x00A0A0A0 arrives at the same entry
  // through its grey level.
  const bool indexValues = type != 0 && surface.Indexed();
  if (indexValues && static_cast<uint64_t>(value) < surface.Colors().size()) return static_cast<uint32_t>(value);
  return PixelMapper(surface)(static_cast<COLORREF>(value));
}

PixelConverter::PixelConverter(const Surface& from, const Surface& to)
    : from_(from), to_(to), identity_(SameFormat(from, to)) {
  // Equal formats need no table, and true-colour sources have too many values for one, so those
  // are converted pixel by pixel.
  if (identity_ || !from.Indexed()) return;
  byIndex_.resize(from.Colors().size());
  for (size_t i = 0; i < byIndex_.size(); ++i) byIndex_[i] = to_(from.PixelToColor(static_cast<uint32_t>(i)));
}

uint32_t PixelConverter::operator()(uint32_t pixel) const {
  if (identity_) return pixel;
  if (!byIndex_.empty()) return byIndex_[pixel & from_.PixelMask()];
  return to_(from_.PixelToColor(pixel));
}

GreyReader::GreyReader(const Surface& surface) : surface_(surface) {
  if (!surface.Indexed()) return;
  byIndex_.resize(surface.Colors().size());
  for (size_t i = 0; i < byIndex_.size(); ++i)
    byIndex_[i] = static_cast<uint8_t>(Luminance(surface.PixelToColor(static_cast<uint32_t>(i))));
}

uint32_t GreyReader::operator()(uint32_t pixel) const {
  if (!byIndex_.empty()) return byIndex_[pixel & surface_.PixelMask()];
  return Luminance(surface_.PixelToColor(pixel));
}

HGLOBAL NewImageBlock(int bitCount, LONG width, LONG height, const RGBQUAD* table, int count, LONG dpmX, LONG dpmY,
                      codecs::DibPixels pixels) {
  const bool validBits = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
  // Zero and negative sizes are refused, so a negative height cannot ask for a top-down block. The
  // product is taken in 64 bits.
  if (!validBits || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > uao::win::PixelLimit())
    return nullptr;
  const uint32_t entries = bitCount <= 8 ? 1u << bitCount : 0;
  if (count < 0 || static_cast<uint32_t>(count) > entries || (count > 0 && table == nullptr)) return nullptr;
  HGLOBAL block = codecs::AllocateDib(width, height, static_cast<uint16_t>(bitCount), entries, nullptr, pixels);
  // The arguments have passed the checks by now, so null is treated as exhausted memory and
  // raised, unlike the null returned above.
  if (block == nullptr) AfxThrowMemoryException();
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
  header->biXPelsPerMeter = dpmX;
  header->biYPelsPerMeter = dpmY;
  auto* colors = reinterpret_cast<RGBQUAD*>(header + 1);
  if (table != nullptr) {
    std::memcpy(colors, table, sizeof(RGBQUAD) * static_cast<size_t>(count));
  } else {
    // 255 is a whole number of steps for every indexed depth.
    const uint32_t step = 255 / (entries - 1);
    // The step is 255, 17 or 1 for 1, 4 or 8 bits. For true colour entries is 0: entries - 1 wraps
    // round, the step becomes 0 and the loop does not run.
    for (uint32_t i = 0; i < entries; ++i) {
      const BYTE level = Level(i * step);
      colors[i] = RGBQUAD{level, level, level, 0};
    }
  }
  GlobalUnlock(block);
  return block;
}

std::vector<PALETTEENTRY> CubeEntries() {
  std::vector<PALETTEENTRY> entries;
  entries.reserve(216);
  for (int i = 0; i < 216; ++i) {
    // The index is read as three base-6 digits: 100 is 2, 4, 4 and gives (102, 204, 204).
    entries.push_back(PALETTEENTRY{Level(i / 36 * 51), Level(i / 6 % 6 * 51), Level(i % 6 * 51), 0});
  }
  return entries;
}

HPALETTE NewPalette(const std::vector<PALETTEENTRY>& entries) {
  // palNumEntries is a 16-bit field, so a longer list would be cut short without notice.
  if (entries.empty() || entries.size() > 0xFFFF) return nullptr;
  std::vector<uint8_t> storage(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(entries.size());
  PALETTEENTRY* out = log->palPalEntry;
  std::copy(entries.begin(), entries.end(), out);
  return CreatePalette(log);
}

}  // namespace uao::image
