// A font realised at one pixel size: device metrics, whole-pixel advances and cached glyph images.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/font_face.h"
#include "platform/gdi/font_match.h"
#include "platform/gdi/ink_run.h"
#include "platform/win/types.h"

namespace uao::gdi {

// Device pixels. The cell (ascent + descent) is what one line of text takes.
struct FontMetrics {
  int em = 0;
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int underlineOffset = 0;  // Top of the underline, below the baseline.
  int underlineThickness = 1;
  int strikeoutOffset = 0;  // Top of the strike-out line, above the baseline.
  int strikeoutThickness = 1;
  int Height() const { return ascent + descent; }
};

// Coverage of one glyph (0..255 a pixel, 0 or 255 for monochrome glyphs), placed relative to the
// pen on the baseline: its top-left pixel is at (pen x + left, baseline - top).
struct GlyphImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;
  // Where coverage is at least 128: the pixels a monochrome painting sets.
  std::vector<InkRun> ink;
};

class FontInstance {
 public:
  // Height and width in device pixels with the LOGFONTA meaning: height < 0 is the em height,
  // > 0 the cell height, 0 a default; width 0 keeps the design proportions. Sizes are capped at
  // kMaxPixels. Null when the matched file cannot be opened.
  static std::shared_ptr<FontInstance> Get(const FontMatch& match, LONG height, LONG width, bool mono);

  static constexpr int kMaxPixels = 2048;
  // Cell height of a font asked for with height 0.
  static constexpr int kDefaultCellHeight = 16;

  ~FontInstance();
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  const FontMetrics& Metrics() const { return metrics_; }
  bool Mono() const { return mono_; }
  bool FixedPitch() const { return FT_IS_FIXED_WIDTH(face_->face) != 0; }

  // Whole-pixel advance of a character, the same for measuring and drawing at any target depth.
  int Advance(char32_t code);
  // The glyph image of a character (from the fallback font when this one lacks it). The
  // reference holds until the next call on this font.
  const GlyphImage& Glyph(char32_t code);

 private:
  FontInstance(FontFace* face, long em_x, long em_y, int cell, bool bold, bool italic, bool mono);
  struct Resolved {
    FontInstance* owner;
    FT_UInt index;
    int advance;
  };
  const Resolved& Resolve(char32_t code);
  int LinearAdvance(FT_UInt index);
  const GlyphImage& Render(FT_UInt index);
  FontInstance* Fallback();

  FontFace* face_;
  FT_Size size_ = nullptr;
  long em_x_;  // 26.6 pixels.
  long em_y_;
  bool bold_;
  bool italic_;
  bool mono_;
  FontMetrics metrics_;
  std::unordered_map<char32_t, Resolved> chars_;
  std::unordered_map<FT_UInt, GlyphImage> images_;
  size_t image_bytes_ = 0;
  std::shared_ptr<FontInstance> fallback_;
  bool fallback_tried_ = false;
};

}  // namespace uao::gdi
