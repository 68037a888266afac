/*
 * Turns a matched font file and a requested size into device metrics, whole-pixel advances and
 * glyph images. Get finds or builds the instance; Advance and Glyph then resolve a character to a
 * glyph index and the font that owns it, this one or its fallback, and Render draws the image on
 * first use. Instances of one file share a FreeType face, so each activates its own size before
 * loading a glyph. One engine-wide lock covers Get, Advance and Glyph.
 */
#include "platform/gdi/font_instance.h"

#include FT_ADVANCES_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace uao::gdi {
namespace {

// Glyph images kept per font before the cache starts over, and fonts kept before unused ones go.
constexpr size_t kMaxImageBytes = 16u << 20;
constexpr size_t kMaxChars = 1u << 16;
constexpr size_t kMaxInstances = 64;

// Recursive because locked calls nest: Get runs the constructor, which may call Advance, and
// Resolve may reach Get again through Fallback.
std::recursive_mutex& EngineMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

int Scale(int units, double ppem, int upem) { return static_cast<int>(std::lround(units * ppem / upem)); }

// The small subtraction keeps rounding noise from adding a pixel: an exact 15 computed as
// 15.0000000001 stays 15.
int ScaleUp(int units, double ppem, int upem) { return static_cast<int>(std::ceil(units * ppem / upem - 1e-9)); }

long To26Dot6(double pixels) {
  return std::clamp(std::lround(pixels * 64), 64L, static_cast<long>(FontInstance::kMaxPixels) * 64);
}

}  // namespace

std::shared_ptr<FontInstance> FontInstance::Get(const FontMatch& match, LONG height, LONG width, bool mono) {
  std::lock_guard lock(EngineMutex());
  FontFace* face = OpenFace(match.path, match.index);
  if (face == nullptr) return nullptr;
  const FaceMetrics& fm = face->metrics;
  const int cell_units = std::max(1, fm.winAscent + fm.winDescent);

  // An em height is a whole number of pixels per em; a cell height is met exactly, with the em
  // a fraction of a pixel where the design asks for it.
  int cell = 0;
  long em = 0;
  if (height < 0) {
    em = To26Dot6(-static_cast<double>(height));
  } else {
    cell = std::clamp(height > 0 ? static_cast<int>(height) : kDefaultCellHeight, 1, kMaxPixels);
    // For 2048 units per em and a cell of 1854 + 434 units, height 16 gives an em of 14.32 pixels,
    // stored as 917.
    em = To26Dot6(static_cast<double>(cell) * fm.unitsPerEm / cell_units);
  }
  long em_x = em;
  if (width != 0 && fm.avgCharWidth > 0) {
    // The requested width is that of the average character: width 8 with an average of 1024 units
    // in 2048 needs a horizontal em of 16 pixels.
    em_x = To26Dot6(std::abs(static_cast<double>(width)) * fm.unitsPerEm / fm.avgCharWidth);
  }

  using Key = std::tuple<FontFace*, long, long, int, bool, bool, bool>;
  static std::map<Key, std::shared_ptr<FontInstance>> cache;
  // The cell is part of the key because an em height and a cell height can reach the same em yet
  // split ascent and descent differently.
  const Key key{face, em_x, em, cell, match.syntheticBold, match.syntheticItalic, mono};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() >= kMaxInstances) {
    // A count of 1 means that only the cache holds the font. Fonts in use stay, so the map can
    // grow past the limit.
    std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; });
  }
  std::shared_ptr<FontInstance> instance(
      new FontInstance(face, em_x, em, cell, match.syntheticBold, match.syntheticItalic, mono));
  if (instance->size_ == nullptr) return nullptr;
  cache.emplace(key, instance);
  return instance;
}

FontInstance::FontInstance(FontFace* face, long em_x, long em_y, int cell, bool bold, bool italic, bool mono)
    : face_(face), em_x_(em_x), em_y_(em_y), bold_(bold), italic_(italic), mono_(mono) {
  FT_Size size = nullptr;
  // On failure size_ stays null, which Get takes as the sign to return null and cache nothing.
  if (FT_New_Size(face_->face, &size) != 0) return;
  FT_Activate_Size(size);
  if (FT_Set_Char_Size(face_->face, em_x_, em_y_, 72, 72) != 0) {
    FT_Done_Size(size);
    return;
  }
  size_ = size;

  const FaceMetrics& fm = face_->metrics;
  const int upem = fm.unitsPerEm;
  const double ppem_y = em_y_ / 64.0, ppem_x = em_x_ / 64.0;
  FontMetrics& m = metrics_;
  m.em = static_cast<int>(std::lround(ppem_y));
  if (cell > 0) {
    // Rounding the ascent and giving the rest to the descent makes the two add up to the cell
    // exactly: 1854 of 2288 units in 16 pixels gives 13 and 3.
    m.ascent = static_cast<int>(
        std::lround(static_cast<double>(cell) * fm.winAscent / std::max(1, fm.winAscent + fm.winDescent)));
    m.descent = cell - m.ascent;
  } else {
    // The ascent rounds up so that the tallest glyphs stay inside the cell.
    m.ascent = ScaleUp(fm.winAscent, ppem_y, upem);
    m.descent = Scale(fm.winDescent, ppem_y, upem);
  }
  m.internalLeading = std::max(0, m.Height() - m.em);
  m.externalLeading = std::max(0, Scale(fm.hheaLineHeight - fm.winAscent - fm.winDescent, ppem_y, upem));
  m.maxCharWidth = Scale(fm.maxAdvance, ppem_x, upem);
  m.aveCharWidth = fm.avgCharWidth > 0 ? Scale(fm.avgCharWidth, ppem_x, upem) : Advance(U'x');
  m.underlineThickness = std::max(1, Scale(fm.underlineThickness, ppem_y, upem));
  // The font's position is the middle of the stroke, so half the thickness is taken off to reach
  // its top.
  m.underlineOffset = std::max(1, Scale(-fm.underlinePosition, ppem_y, upem) - m.underlineThickness / 2);
  // Pulls the line up into the descent: with descent 2 and thickness 1 the offset is at most 1.
  m.underlineOffset = std::min(m.underlineOffset, std::max(0, m.descent - m.underlineThickness));
  m.strikeoutThickness = std::max(1, Scale(fm.strikeoutSize, ppem_y, upem));
  m.strikeoutOffset = Scale(fm.strikeoutPosition, ppem_y, upem) + m.strikeoutThickness / 2;
}

FontInstance::~FontInstance() {
  if (size_) FT_Done_Size(size_);
}

FontInstance* FontInstance::Fallback() {
  if (!fallback_tried_) {
    // Set before the attempt, so a failed search is not repeated.
    fallback_tried_ = true;
    if (auto match = FallbackFont()) {
      FontFace* face = OpenFace(match->path, match->index);
      // The negative height asks for the same em; a fallback on this very face would add no
      // characters.
      if (face && face != face_) fallback_ = Get(*match, -metrics_.em, 0, mono_);
    }
  }
  return fallback_.get();
}

const FontInstance::Resolved& FontInstance::Resolve(char32_t code) {
  if (auto it = chars_.find(code); it != chars_.end()) return it->second;
  if (chars_.size() >= kMaxChars) chars_.clear();
  FontInstance* owner = this;
  // Index 0 means the font lacks the character. Below 0x80 it is kept, and the font's own
  // missing-glyph shape is used.
  FT_UInt index = FT_Get_Char_Index(face_->face, code);
  // Characters this font lacks come from the fallback font at the same em size, as the platform
  // links a far-eastern font behind a western one.
  if (index == 0 && code >= 0x80) {
    if (FontInstance* fallback = Fallback()) {
      if (FT_UInt other = FT_Get_Char_Index(fallback->face_->face, code); other != 0) {
        owner = fallback;
        index = other;
      }
    }
  }
  const int advance = owner->LinearAdvance(index);
  return chars_.emplace(code, Resolved{owner, index, advance}).first->second;
}

int FontInstance::LinearAdvance(FT_UInt index) {
  FT_Activate_Size(size_);
  FT_Fixed advance = 0;
  // Unhinted advances, rounded once per glyph: they do not depend on the rendering mode, so a
  // text measures the same on every target it is drawn on.
  if (FT_Get_Advance(face_->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP, &advance) != 0) return 0;
  // Rounds 16.16 fixed point to the nearest pixel, 7.5 becoming 8; the extra pixel makes room for
  // the emboldened strokes.
  return static_cast<int>((advance + 0x8000) >> 16) + (bold_ ? 1 : 0);
}

int FontInstance::Advance(char32_t code) {
  std::lock_guard lock(EngineMutex());
  return Resolve(code).advance;
}

const GlyphImage& FontInstance::Glyph(char32_t code) {
  std::lock_guard lock(EngineMutex());
  const Resolved& resolved = Resolve(code);
  return resolved.owner->Render(resolved.index);
}

const GlyphImage& FontInstance::Render(FT_UInt index) {
  if (auto it = images_.find(index); it != images_.end()) return it->second;
  // Emptied before drawing rather than after, so the image about to be returned survives; the
  // total may pass the limit by one image.
  if (image_bytes_ > kMaxImageBytes) {
    images_.clear();
    image_bytes_ = 0;
  }
  GlyphImage image;
  FT_Face face = face_->face;
  FT_Activate_Size(size_);
  const FT_Int32 flags = FT_LOAD_NO_BITMAP | (mono_ ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
  if (FT_Load_Glyph(face, index, flags) == 0) {
    FT_GlyphSlot slot = face->glyph;
    if (bold_) FT_GlyphSlot_Embolden(slot);
    if (italic_) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, mono_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bitmap = slot->bitmap;
      image.left = slot->bitmap_left;
      image.top = slot->bitmap_top;
      image.width = static_cast<int>(bitmap.width);
      image.height = static_cast<int>(bitmap.rows);
      image.coverage.resize(static_cast<size_t>(image.width) * image.height);
      for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        uint8_t* out = image.coverage.data() + static_cast<size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x) {
          if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One bit a pixel, highest bit first: x = 10 reads byte 1 with mask 0x20.
            out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
          } else {
            out[x] = row[x];
          }
        }
      }
    }
  }
  // A glyph that failed to load or render arrives here empty and is cached too, so it is not tried
  // again.
  image.ink = InkRunsOf(image.coverage.data(), image.width, image.height);
  image_bytes_ += image.coverage.size() + image.ink.size() * sizeof(InkRun) + sizeof(GlyphImage);
  return images_.emplace(index, std::move(image)).first->second;
}

}  // namespace uao::gdi
