// A bitmap stamp's picture stretched into its place and converted to the page's format. The
// common pairs of formats (a page of one format with the picture, and grey or two-level pages
// under any picture) are sampled and converted row by row straight into the page; the others
// go through images of the picture's and the page's formats, as the image object converts.
#include "page/picture_merge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "host_bindings/codecs/dib.h"
#include "host_bindings/image_rows.h"
#include "page/mask_merge.h"
#include "page/merge_pixels.h"

namespace uao::page {
namespace {

using codecs::DibColors;
using codecs::DibLayout;
using codecs::DibRow;

constexpr int kTwoLevelType = 0;
constexpr int kGreyType = 5;

// The part of place on the page.
struct Visible {
  int64_t left, top, right, bottom;
};

// How a sampled pixel becomes the page's: its bytes copied (one format), or its grey level
// (from its colour, or from its entry's) written to a grey page or thresholded on a two-level
// page.
struct RowPlan {
  enum class From { kBytes, kColour, kEntry } from = From::kBytes;
  bool twoLevel = false;
  bool whiteIsOne = false;
  std::array<uint8_t, 256> levelOfEntry{};
};

bool FullTable(const DibLayout& l) { return l.bitCount > 8 || l.colorCount == 1u << l.bitCount; }

bool SameColours(const Pixels& a, const Pixels& b) {
  const RGBQUAD* ta = DibColors(a.bytes, a.layout);
  const RGBQUAD* tb = DibColors(b.bytes, b.layout);
  for (uint32_t i = 0; i < a.layout.colorCount; ++i) {
    if (ta[i].rgbRed != tb[i].rgbRed || ta[i].rgbGreen != tb[i].rgbGreen || ta[i].rgbBlue != tb[i].rgbBlue)
      return false;
  }
  return true;
}

// The plan for a picture and a page, or none where the images' conversion is needed.
std::optional<RowPlan> PlanOf(const Pixels& picture, const Pixels& page, int pageType) {
  const DibLayout& s = picture.layout;
  const DibLayout& p = page.layout;
  if (!FullTable(s) || !FullTable(p)) return std::nullopt;
  RowPlan plan;
  if (pageType == kGreyType || pageType == kTwoLevelType) {
    plan.twoLevel = pageType == kTwoLevelType;
    plan.whiteIsOne = plan.twoLevel && DibColors(page.bytes, p)[0].rgbRed == 0;
    if (s.bitCount >= 24) {
      plan.from = RowPlan::From::kColour;
      return plan;
    }
    plan.from = RowPlan::From::kEntry;
    const RGBQUAD* table = DibColors(picture.bytes, s);
    for (uint32_t i = 0; i < s.colorCount; ++i) plan.levelOfEntry[i] = static_cast<uint8_t>(GreyLevel(table[i]));
    return plan;
  }
  if (s.bitCount == p.bitCount && s.bitCount >= 8 && SameColours(picture, page)) return plan;
  return std::nullopt;
}

// Sampled pixels copied byte for byte; columns hold byte offsets.
template <size_t kStep>
void CopySampled(const uint8_t* from, const std::vector<uint32_t>& columns, uint8_t* to) {
  for (const uint32_t column : columns) {
    std::memcpy(to, from + column, kStep);
    to += kStep;
  }
}

// The grey levels of n colours in order, eight at a time where they are one colour.
template <size_t kStep>
void LevelsInOrder(const uint8_t* c, size_t n, uint8_t* levels) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8, c += 8 * kStep) {
    if (image::EightOfOneColour<kStep>(c)) {
      std::memset(levels + i, image::LevelOf(c), 8);
      continue;
    }
    for (size_t k = 0; k < 8; ++k) levels[i + k] = image::LevelOf(c + kStep * k);
  }
  for (; i < n; ++i, c += kStep) levels[i] = image::LevelOf(c);
}

// The grey levels of the sampled pixels; columns hold byte offsets for colours, pixel
// positions for entries. Unstretched, the columns follow each other.
void LevelsSampled(const uint8_t* from, const std::vector<uint32_t>& columns, const RowPlan& plan, uint16_t bits,
                   bool unstretched, uint8_t* levels) {
  if (plan.from == RowPlan::From::kColour) {
    if (unstretched && bits == 24) return LevelsInOrder<3>(from + columns.front(), columns.size(), levels);
    if (unstretched) return LevelsInOrder<4>(from + columns.front(), columns.size(), levels);
    for (const uint32_t column : columns) *levels++ = image::LevelOf(from + column);
    return;
  }
  if (bits == 8) {
    for (const uint32_t column : columns) *levels++ = plan.levelOfEntry[from[column]];
    return;
  }
  for (const uint32_t column : columns) *levels++ = plan.levelOfEntry[ReadIndex(from, column, bits)];
}

void MergeByRows(Pixels& page, const Pixels& picture, const RECT& place, const Visible& v, const RowPlan& plan) {
  const uint16_t bits = picture.layout.bitCount;
  const int64_t width = int64_t{place.right} - place.left;
  const int64_t height = int64_t{place.bottom} - place.top;
  const int64_t sw = picture.layout.width;
  const int64_t sh = picture.layout.rows;
  // A picture as wide as its place samples each column once, in order.
  const bool unstretched = sw == width;
  const bool bytesPerPixel = plan.from == RowPlan::From::kBytes || plan.from == RowPlan::From::kColour;
  const uint32_t pictureStep = bytesPerPixel ? bits / 8u : 1;
  std::vector<uint32_t> columns(static_cast<size_t>(v.right - v.left));
  for (int64_t x = v.left; x < v.right; ++x) {
    const auto sx = static_cast<uint32_t>((2 * (x - place.left) + 1) * sw / (2 * width));
    columns[static_cast<size_t>(x - v.left)] = sx * pictureStep;
  }
  const size_t pageStep = plan.from == RowPlan::From::kBytes ? bits / 8u : 1;
  const size_t left = static_cast<size_t>(v.left) * pageStep;
  const size_t n = columns.size() * pageStep;
  std::vector<uint8_t> levels(plan.twoLevel ? columns.size() : 0);
  int64_t sampled = -1;
  const uint8_t* previous = nullptr;
  for (int64_t y = v.top; y < v.bottom; ++y) {
    const int64_t sy = (2 * (y - place.top) + 1) * sh / (2 * height);
    uint8_t* row = DibRow(page.bytes, page.layout, static_cast<uint32_t>(y));
    const bool again = sy == sampled;
    sampled = sy;
    if (plan.twoLevel) {
      if (!again)
        LevelsSampled(DibRow(picture.bytes, picture.layout, static_cast<uint32_t>(sy)), columns, plan, bits,
                      unstretched, levels.data());
      image::PackTwoLevel(levels.data(), static_cast<int>(levels.size()), 128, plan.whiteIsOne, row,
                          static_cast<int>(v.left));
      continue;
    }
    // A row sampled from the row before it is that row's bytes again.
    if (again) {
      std::memcpy(row + left, previous + left, n);
      previous = row;
      continue;
    }
    previous = row;
    const uint8_t* from = DibRow(picture.bytes, picture.layout, static_cast<uint32_t>(sy));
    if (plan.from != RowPlan::From::kBytes) {
      LevelsSampled(from, columns, plan, bits, unstretched, row + left);
    } else if (unstretched) {
      std::memcpy(row + left, from + columns.front(), n);
    } else if (pageStep == 3) {
      CopySampled<3>(from, columns, row + left);
    } else if (pageStep == 4) {
      CopySampled<4>(from, columns, row + left);
    } else {
      CopySampled<1>(from, columns, row + left);
    }
  }
}

}  // namespace

bool MergePictureThroughImages(Vemo& page, const Vemo& picture, const RECT& place) {
  const int64_t width = int64_t{place.right} - place.left;
  const int64_t height = int64_t{place.bottom} - place.top;
  if (width < 1 || height < 1) return false;
  const int64_t left = std::max<int64_t>(place.left, 0);
  const int64_t top = std::max<int64_t>(place.top, 0);
  const int64_t right = std::min<int64_t>(place.right, page.GetImageWidth());
  const int64_t bottom = std::min<int64_t>(place.bottom, page.GetImageHeight());
  if (left >= right || top >= bottom) return true;
  const auto source = PixelsOf(picture);
  if (!source) return false;
  // The visible part, sampled in the picture's own format, then converted in one pass.
  Vemo part;
  if (!part.CreateImage(picture.GetBI(), static_cast<LONG>(right - left), static_cast<LONG>(bottom - top), 11, 15, 0,
                        0)) {
    return false;
  }
  auto target = PixelsOf(part);
  if (!target) return false;
  const uint16_t bits = source->layout.bitCount;
  const int64_t sw = source->layout.width;
  const int64_t sh = source->layout.rows;
  std::vector<uint32_t> columns(static_cast<size_t>(right - left));
  for (int64_t x = left; x < right; ++x) {
    columns[static_cast<size_t>(x - left)] = static_cast<uint32_t>((2 * (x - place.left) + 1) * sw / (2 * width));
  }
  const size_t step = bits / 8u;
  for (int64_t y = top; y < bottom; ++y) {
    const auto sy = static_cast<uint32_t>((2 * (y - place.top) + 1) * sh / (2 * height));
    const uint8_t* from = DibRow(source->bytes, source->layout, sy);
    uint8_t* to = DibRow(target->bytes, target->layout, static_cast<uint32_t>(y - top));
    for (size_t x = 0; x < columns.size(); ++x) {
      if (bits <= 8) {
        WriteIndex(to, static_cast<uint32_t>(x), bits, ReadIndex(from, columns[x], bits));
      } else {
        std::memcpy(to + x * step, from + size_t{columns[x]} * step, step);
      }
    }
  }
  Vemo converted;
  if (!converted.CreateImage(page.GetBI(), part.GetImageWidth(), part.GetImageHeight(), 11, 15, 0, 0) ||
      !converted.RescaleImage(&part, nullptr, 0, 100)) {
    return false;
  }
  POINT at{static_cast<LONG>(left), static_cast<LONG>(top)};
  return page.CopyRect(&converted, &at, nullptr, 0) != 0;
}

bool MergePicture(Vemo& page, const Vemo& picture, const RECT& place) {
  const int64_t width = int64_t{place.right} - place.left;
  const int64_t height = int64_t{place.bottom} - place.top;
  if (width < 1 || height < 1) return false;
  const Visible v{std::max<int64_t>(place.left, 0), std::max<int64_t>(place.top, 0),
                  std::min<int64_t>(place.right, page.GetImageWidth()),
                  std::min<int64_t>(place.bottom, page.GetImageHeight())};
  if (v.left >= v.right || v.top >= v.bottom) return true;
  const auto source = PixelsOf(picture);
  if (!source) return false;
  auto target = PixelsOf(page);
  const auto plan = target ? PlanOf(*source, *target, page.GetImageType()) : std::nullopt;
  if (!plan) return MergePictureThroughImages(page, picture, place);
  MergeByRows(*target, *source, place, v, *plan);
  return true;
}

}  // namespace uao::page
