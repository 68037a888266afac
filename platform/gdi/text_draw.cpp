/*
 * Draws and measures ANSI text on a device context, working in device pixels inside and converting
 * results to logical units at the end. The calls that need glyphs first go through Prepare, which
 * ties the context to its selected font realized for it. Text then becomes a LaidLine, through
 * RunOf for a single run or through LayoutText for DrawTextA, and PaintLine sends its glyphs and
 * rules to PaintGlyph and Fill. Alignment, colours, background mode and current position live in
 * the context's DcState, so a call depends on what earlier calls left there.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_object.h"
#include "platform/gdi/text.h"
#include "platform/gdi/text_layout.h"
#include "platform/win/code_page.h"

namespace uao::gdi {
namespace {

// The DC and its font made ready for one text call.
struct TextContext {
  DeviceContext* dc = nullptr;
  FontObject* font = nullptr;
  // Shared ownership keeps the realized font alive for the whole call; dc and font are plain
  // pointers that this struct does not own.
  std::shared_ptr<FontInstance> instance;

  // Dereferences instance unchecked, which holds because Prepare hands out no context without one.
  const FontMetrics& Metrics() const { return instance->Metrics(); }
  // Converts an extent, not a position; callers that need a direction along the axis multiply by
  // AxisSign.
  int ToLogicalX(int device) const { return dc->SizeToLogical(SIZE{device, 0}).cx; }
  int ToLogicalY(int device) const { return dc->SizeToLogical(SIZE{0, device}).cy; }
  int ToDeviceX(int logical) const { return dc->SizeToDevice(SIZE{logical, 0}).cx; }
};

// Returns null when the handle gives no context, no font is selected or the font cannot be
// realized. Callers turn that into FALSE or 0 before touching anything else.
std::unique_ptr<TextContext> Prepare(HDC hdc) {
  DeviceContext* dc = DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return nullptr;
  auto context = std::make_unique<TextContext>();
  context->dc = dc;
  context->font = SelectedFont(*dc);
  if (context->font == nullptr) return nullptr;
  context->instance = context->font->Realize(*dc);
  if (!context->instance) return nullptr;
  return context;
}

// Clamps instead of wrapping when a 64-bit position goes back to int: 3000000000 becomes
// 2147483647.
int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Gives -1 when exactly one extent is negative, meaning logical and device coordinates run in
// opposite directions. Extents 100 and -100 give -1, while -100 and -100 give 1.
int AxisSign(LONG windowExt, LONG viewportExt) { return (windowExt < 0) != (viewportExt < 0) ? -1 : 1; }

// Narrows r in place and tells whether anything is left. A null clip sets no limit, but an empty
// or inverted r still gives false. Right and bottom edges are exclusive.
bool Intersect(RECT& r, const RECT* clip) {
  if (clip) {
    r.left = std::max(r.left, clip->left);
    r.top = std::max(r.top, clip->top);
    r.right = std::min(r.right, clip->right);
    r.bottom = std::min(r.bottom, clip->bottom);
  }
  return r.left < r.right && r.top < r.bottom;
}

// Takes r by value so that the narrowing stays local; an empty rectangle paints nothing, which
// PaintLine relies on for lines of zero width.
void Fill(DeviceContext& dc, RECT r, const RECT* clip, COLORREF color) {
  if (Intersect(r, clip)) dc.FillDeviceRect(r, color);
}

// Mixes each of the three low bytes separately; the top byte of the result is 0. Adding 127 rounds
// to nearest: dst 200, ink 100 and alpha 64 give (38200 + 6400 + 127) / 255 = 175, where plain
// truncation would give 174.
uint32_t Blend(uint32_t dst, uint32_t ink, uint32_t alpha) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t d = (dst >> shift) & 0xFF, s = (ink >> shift) & 0xFF;
    out |= ((d * (255 - alpha) + s * alpha + 127) / 255) << shift;
  }
  return out;
}

// Grey coverage mixes the text colour into the pixels under it; indexed targets take the
// monochrome path, where a pixel is either ink or untouched.
void PaintGlyph(DeviceContext& dc, const GlyphImage& glyph, int x, int y, const RECT* clip, COLORREF color, bool mono) {
  if (glyph.coverage.empty()) return;
  RECT box{x, y, x + glyph.width, y + glyph.height};
  // Only box is narrowed. x and y stay at the glyph's unclipped corner, because both paths below
  // need it to find the right row and column of the glyph.
  if (!Intersect(box, clip)) return;
  Surface* target = dc.Target();
  if (target == nullptr) return;
  if (mono || target->Indexed()) {
    dc.PaintInk(x, y, glyph.ink, box, color);
    return;
  }
  const uint32_t ink = dc.PixelOf(color);
  std::vector<uint32_t> span;
  // Each clip rectangle gets its own pass over a fresh copy of box. Blending the same pixel twice
  // would darken or thicken edges, so this counts on rectangles that do not overlap.
  for (const RECT& c : dc.ClipRects()) {
    RECT r = box;
    if (!Intersect(r, &c)) continue;
    span.resize(static_cast<size_t>(r.right - r.left));
    for (int py = r.top; py < r.bottom; ++py) {
      // Coverage is stored row by row, glyph.width bytes to a row. For a glyph 8 wide at (10, 20),
      // clipped on the left to 12, row 21 starts at 1 * 8 + 2 = 10.
      const uint8_t* cov = glyph.coverage.data() + static_cast<size_t>(py - y) * glyph.width + (r.left - x);
      // The row is read, changed and written back whole, so pixels with zero coverage must be in
      // the span to survive the write.
      target->ReadSpan(py, r.left, r.right - r.left, span.data());
      for (size_t i = 0; i < span.size(); ++i) {
        if (cov[i] == 255) {
          span[i] = ink;
        } else if (cov[i] != 0) {
          span[i] = Blend(span[i], ink, cov[i]);
        }
      }
      target->WriteSpan(py, r.left, r.right - r.left, span.data());
    }
  }
}

// One line of glyphs with its pen at device x on the baseline, with the font's underline and
// strike-out and the '&' prefix underlines. Positions are worked out in 64 bits, so a line
// placed near the ends of the coordinate range paints what falls inside it.
void PaintLine(TextContext& tc, const LaidLine& line, int64_t x, int64_t baseline, const RECT* clip) {
  DeviceContext& dc = *tc.dc;
  FontInstance& font = *tc.instance;
  const FontMetrics& m = font.Metrics();
  const COLORREF color = dc.State().textColor;
  auto box = [](int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return RECT{Saturate(left), Saturate(top), Saturate(right), Saturate(bottom)};
  };
  for (const LaidChar& c : line.chars) {
    // Control characters have no picture, but they stay in the line because an expanded tab among
    // them still carries an advance.
    if (c.code < 0x20 || c.code == 0x7F) continue;
    const GlyphImage& glyph = font.Glyph(c.code);
    // glyph.left runs rightwards from the pen and glyph.top upwards from the baseline, hence the
    // subtraction.
    const int64_t gx = x + c.x + glyph.left, gy = baseline - glyph.top;
    // A glyph reaching outside the int range is off every surface.
    if (gx < INT_MIN || gx + glyph.width > INT_MAX || gy < INT_MIN || gy + glyph.height > INT_MAX) continue;
    PaintGlyph(dc, glyph, static_cast<int>(gx), static_cast<int>(gy), clip, color, font.Mono());
  }
  const int64_t under = baseline + m.underlineOffset;
  for (const LaidChar& c : line.chars) {
    // A prefix mark spans the character's advance, not its picture, so it lines up with the
    // neighbouring characters.
    if (c.underline) Fill(dc, box(x + c.x, under, x + c.x + c.advance, under + m.underlineThickness), clip, color);
  }
  if (tc.font->logfont.lfUnderline) Fill(dc, box(x, under, x + line.width, under + m.underlineThickness), clip, color);
  if (tc.font->logfont.lfStrikeOut) {
    const int64_t top = baseline - m.strikeoutOffset;
    Fill(dc, box(x, top, x + line.width, top + m.strikeoutThickness), clip, color);
  }
}

// A single run of text as TextOut places it, with the advances given in logical units when dx
// is passed (one entry a byte; a character takes the sum of its bytes' entries).
LaidLine RunOf(TextContext& tc, const char* text, size_t count, const INT* dx) {
  LaidLine line;
  const std::vector<TextChar> chars = DecodeText(text, count);
  line.chars.reserve(chars.size());
  int64_t x = 0;
  for (const TextChar& c : chars) {
    int advance = 0;
    if (dx) {
      int logical = 0;
      // Reads an entry for every byte of the text, so dx must hold count entries. A two-byte
      // character with entries 6 and 5 advances by 11.
      for (int k = 0; k < c.length; ++k) logical += dx[c.offset + static_cast<uint32_t>(k)];
      // The sum is converted in one step, so a double-byte character is rounded once and not once
      // a byte.
      advance = tc.ToDeviceX(logical);
    } else {
      advance = CharAdvance(*tc.instance, c.code);
    }
    // Only the stored position is clamped; x itself goes on in 64 bits, so later characters still
    // add up correctly.
    line.chars.push_back({c.code, Saturate(x), advance, false});
    x += advance;
  }
  line.width = Saturate(x);
  return line;
}

// Names the character set that GetTextMetricsA reports for a font asking for DEFAULT_CHARSET; a
// code page outside the four double-byte ones counts as ANSI.
BYTE CharsetOfCodePage(UINT code_page) {
  switch (code_page) {
    case 932:
      return SHIFTJIS_CHARSET;
    case 936:
      return GB2312_CHARSET;
    case 949:
      return HANGUL_CHARSET;
    case 950:
      return CHINESEBIG5_CHARSET;
    default:
      return ANSI_CHARSET;
  }
}

}  // namespace
}  // namespace uao::gdi

using uao::gdi::LaidLine;
using uao::gdi::Prepare;

// Paints from back to front: the opaque rectangle, the background of the text cell, then the
// glyphs. The current position moves last, since the start point is read from it.
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  auto tc = Prepare(hdc);
  // A null text is accepted with a count of 0, so a call can fill just the ETO_OPAQUE rectangle.
  if (!tc || (text == nullptr && count > 0)) return FALSE;
  uao::gdi::DeviceContext& dc = *tc->dc;
  uao::gdi::DcState& state = dc.State();
  const auto& m = tc->Metrics();
  const LaidLine line = uao::gdi::RunOf(*tc, text, count, dx);

  const bool update_cp = (state.textAlign & TA_UPDATECP) != 0;
  // With TA_UPDATECP the x and y arguments are ignored and the text starts from the current
  // position.
  const POINT origin = dc.ToDevice(update_cp ? state.currentPos : POINT{x, y});
  int64_t start = origin.x;
  // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the masked value is compared whole; testing
  // single bits would take centred text for right-aligned. TA_BASELINE (24) and TA_BOTTOM (8)
  // below overlap in the same way.
  switch (state.textAlign & TA_CENTER) {
    case TA_RIGHT:
      start -= line.width;
      break;
    case TA_CENTER:
      start -= line.width / 2;
      break;
    default:
      break;
  }
  // Without a vertical flag y is the top of the cell, so the baseline lies one ascent below it.
  int64_t baseline = int64_t{origin.y} + m.ascent;
  switch (state.textAlign & TA_BASELINE) {
    case TA_BASELINE:
      baseline = origin.y;
      break;
    case TA_BOTTOM:
      baseline = int64_t{origin.y} - m.descent;
      break;
    default:
      break;
  }

  RECT device_rect{};
  if (rect) device_rect = dc.RectToDevice(*rect);
  const RECT* clip = (rect && (options & ETO_CLIPPED)) ? &device_rect : nullptr;
  if (rect && (options & ETO_OPAQUE)) uao::gdi::Fill(dc, device_rect, nullptr, state.bkColor);
  if (state.bkMode == OPAQUE) {
    using uao::gdi::Saturate;
    uao::gdi::Fill(dc,
                   RECT{Saturate(start), Saturate(baseline - m.ascent), Saturate(start + line.width),
                        Saturate(baseline + m.descent)},
                   clip, state.bkColor);
  }
  uao::gdi::PaintLine(*tc, line, start, baseline, clip);

  if (update_cp) {
    const int sign = uao::gdi::AxisSign(state.windowExt.cx, state.viewportExt.cx);
    // The width is a size, so the sign makes the current position follow the text on a mirrored x
    // axis. Left-aligned text 50 units wide moves it by +50, or by -50 when the axis is flipped.
    const int logical = tc->ToLogicalX(line.width) * sign;
    switch (state.textAlign & TA_CENTER) {
      case TA_RIGHT:
        state.currentPos.x -= logical;
        break;
      case TA_CENTER:
        // Centred text leaves the current position where it was.
        break;
      default:
        state.currentPos.x += logical;
        break;
    }
  }
  return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
  // Must come before the cast, which would turn -1 into a count of 4294967295.
  if (count < 0) return FALSE;
  return ExtTextOutA(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
  auto tc = Prepare(hdc);
  // A null text passes only with a count of exactly 0, so the strlen below never sees null.
  if (!tc || rect == nullptr || (text == nullptr && count != 0)) return 0;
  const size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
  uao::gdi::DeviceContext& dc = *tc->dc;
  const uao::gdi::DcState& state = dc.State();
  const auto& m = tc->Metrics();

  // With DT_TABSTOP the second byte of the format is the tab stop in characters, not flags.
  int tab_chars = 8;
  if (format & DT_TABSTOP) {
    // A format with 0x0400 in that byte gives stops every 4 characters. A byte of 0 replaces the
    // default 8 too, and tabs then take no room.
    tab_chars = static_cast<int>((format >> 8) & 0xFF);
    format &= ~0xFF00u;
  }

  const RECT box = dc.RectToDevice(*rect);
  // Subtracted in 64 bits, because two int edges can lie further apart than an int can hold.
  const int wrap_width = uao::gdi::Saturate(int64_t{box.right} - box.left);
  const int line_height = m.Height() + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
  const UINT layout = format & ~static_cast<UINT>(DT_CALCRECT);

  if (format & DT_CALCRECT) {
    int width = 0;
    // The sink accepts every line, since the widest may be the last; nothing is painted on this
    // path.
    const size_t line_count = uao::gdi::LayoutText(text, length, *tc->instance, layout, wrap_width, tab_chars,
                                                   [&width](const LaidLine& line) {
                                                     width = std::max(width, line.width);
                                                     return true;
                                                   });
    // One line's height is converted first and then multiplied, as in the drawing path, so both
    // report the same height for the same number of lines.
    const int logical_height = uao::gdi::Saturate(static_cast<int64_t>(line_count) * tc->ToLogicalY(line_height));
    rect->right =
        uao::gdi::Saturate(int64_t{rect->left} + int64_t{tc->ToLogicalX(width)} *
                                                     uao::gdi::AxisSign(state.windowExt.cx, state.viewportExt.cx));
    // With three lines of 16 units and a top of 10, the bottom becomes 58, or -38 when the y axis
    // is flipped.
    rect->bottom = uao::gdi::Saturate(
        int64_t{rect->top} + int64_t{logical_height} * uao::gdi::AxisSign(state.windowExt.cy, state.viewportExt.cy));
    return logical_height;
  }

  int64_t top = box.top;
  const bool single = (format & DT_SINGLELINE) != 0;
  if (single && (format & DT_VCENTER)) {
    // A box from 10 to 50 with a line height of 16 gives 10 + (40 - 16) / 2 = 22. A line taller
    // than the box starts above its top.
    top = box.top + (int64_t{box.bottom} - box.top - line_height) / 2;
  } else if (single && (format & DT_BOTTOM)) {
    top = int64_t{box.bottom} - line_height;
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : &box;
  // Lines wholly below what can be painted are not laid out, only counted; one line more is
  // drawn, since glyphs may reach a little above their line.
  int64_t visible_bottom = INT64_MIN;
  // With no clip rectangles the bottom stays at INT64_MIN, so the first line is already declined
  // and the text is only counted.
  for (const RECT& c : dc.ClipRects()) visible_bottom = std::max<int64_t>(visible_bottom, c.bottom);
  if (clip) visible_bottom = std::min<int64_t>(visible_bottom, box.bottom);
  const int64_t last_top = visible_bottom + line_height;
  auto paint = [&](const LaidLine& line) {
    // Returning false makes LayoutText stop building lines but go on counting them, so line_count
    // still covers the whole text.
    if (top >= last_top) return false;
    int64_t x = box.left;
    if (format & DT_CENTER) {
      // A line wider than the box gives a negative offset and hangs over both sides.
      x = box.left + (int64_t{box.right} - box.left - line.width) / 2;
    } else if (format & DT_RIGHT) {
      x = int64_t{box.right} - line.width;
    }
    const int left = uao::gdi::Saturate(x), line_top = uao::gdi::Saturate(top);
    if (state.bkMode == OPAQUE && (format & DT_PREFIXONLY) == 0) {
      uao::gdi::Fill(dc,
                     RECT{left, line_top, uao::gdi::Saturate(x + line.width), uao::gdi::Saturate(top + line_height)},
                     clip, state.bkColor);
    }
    if (format & DT_PREFIXONLY) {
      LaidLine marks;
      // Zero width makes the font's own underline and strike-out boxes empty, so PaintLine leaves
      // them out and only the prefix marks show.
      marks.width = 0;
      for (const auto& c : line.chars) {
        // A space stands in for the character, keeping its position and advance so that the mark
        // falls where the full text would have it.
        if (c.underline) marks.chars.push_back({U' ', c.x, c.advance, true});
      }
      uao::gdi::PaintLine(*tc, marks, x, top + m.ascent, clip);
    } else {
      uao::gdi::PaintLine(*tc, line, x, top + m.ascent, clip);
    }
    top += line_height;
    return true;
  };
  const size_t line_count = uao::gdi::LayoutText(text, length, *tc->instance, layout, wrap_width, tab_chars, paint);
  const int logical_height = uao::gdi::Saturate(static_cast<int64_t>(line_count) * tc->ToLogicalY(line_height));
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) return tc->ToLogicalY(uao::gdi::Saturate(top - box.top));
  return logical_height;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  // The limit of 0 has no effect, because it bears only on the fit count, which is not asked for
  // here.
  return GetTextExtentExPointA(hdc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR text, int count, int max_extent, INT* fit, INT* dx, LPSIZE size) {
  auto tc = Prepare(hdc);
  if (!tc || size == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
  const LaidLine line = uao::gdi::RunOf(*tc, text, static_cast<size_t>(count), nullptr);
  // Decodes the same bytes as RunOf did, which keeps one entry a character, so index i means the
  // same character in both lists.
  const std::vector<uao::gdi::TextChar> chars = uao::gdi::DecodeText(text, static_cast<size_t>(count));
  int fitted = 0;
  bool fits = true;
  for (size_t i = 0; i < chars.size(); ++i) {
    // Converts the running total rather than adding up converted advances, so rounding errors do
    // not pile up along the text.
    const int extent = tc->ToLogicalX(line.chars[i].x + line.chars[i].advance);
    // Once a character crosses the limit, no later one counts as fitting. Extents 8, 16 and 24
    // against a limit of 20 let two characters fit.
    fits = fits && extent <= max_extent;
    for (int k = 0; k < chars[i].length; ++k) {
      // Both bytes of a double-byte character get the same extent, and entries are written beyond
      // the fitting part too, so dx needs count entries.
      if (dx) dx[chars[i].offset + static_cast<uint32_t>(k)] = extent;
    }
    // Counts bytes, not characters, so a double-byte character is taken whole or not at all.
    if (fits) fitted = static_cast<int>(chars[i].offset + chars[i].length);
  }
  if (fit) *fit = fitted;
  size->cx = tc->ToLogicalX(line.width);
  size->cy = tc->ToLogicalY(tc->Metrics().Height());
  return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm) {
  auto tc = Prepare(hdc);
  if (!tc || tm == nullptr) return FALSE;
  const auto& m = tc->Metrics();
  const LOGFONTA& lf = tc->font->logfont;
  *tm = TEXTMETRICA{};
  tm->tmAscent = tc->ToLogicalY(m.ascent);
  tm->tmDescent = tc->ToLogicalY(m.descent);
  // Added from the converted parts, so height equals ascent plus descent even when each was
  // rounded.
  tm->tmHeight = tm->tmAscent + tm->tmDescent;
  tm->tmInternalLeading = tc->ToLogicalY(m.internalLeading);
  tm->tmExternalLeading = tc->ToLogicalY(m.externalLeading);
  tm->tmAveCharWidth = tc->ToLogicalX(m.aveCharWidth);
  tm->tmMaxCharWidth = tc->ToLogicalX(m.maxCharWidth);
  tm->tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
  tm->tmDigitizedAspectX = tc->dc->Dpi();
  tm->tmDigitizedAspectY = tc->dc->Dpi();
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = lf.lfItalic ? 0xFF : 0;
  tm->tmUnderlined = lf.lfUnderline ? 0xFF : 0;
  tm->tmStruckOut = lf.lfStrikeOut ? 0xFF : 0;
  BYTE family = lf.lfPitchAndFamily & 0xF0;
  // A family given in the font is reported unchanged; only an unspecified one is worked out from
  // the face, character set and pitch.
  if (family == FF_DONTCARE) {
    switch (uao::gdi::ClassifyFace(lf.lfFaceName, lf.lfCharSet, lf.lfPitchAndFamily)) {
      case uao::gdi::FontClass::kSerif:
        family = FF_ROMAN;
        break;
      case uao::gdi::FontClass::kMono:
        family = FF_MODERN;
        break;
      default:
        family = FF_SWISS;
        break;
    }
  }
  // The platform's TMPF_FIXED_PITCH bit is set for variable-pitch fonts.
  tm->tmPitchAndFamily =
      static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR | (tc->instance->FixedPitch() ? 0 : TMPF_FIXED_PITCH));
  tm->tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? uao::gdi::CharsetOfCodePage(GetACP()) : lf.lfCharSet;
  return TRUE;
}

// Counts include the closing NUL. A five-letter name returns 6, and with a count of 4 it is cut to
// three letters and returns 4. A null face asks for the size needed, whatever count is.
int GetTextFaceA(HDC hdc, int count, LPSTR face) {
  auto* dc = uao::gdi::DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return 0;
  const uao::gdi::FontObject* font = uao::gdi::SelectedFont(*dc);
  if (font == nullptr) return 0;
  // Bounded, because a name that fills the array may have no NUL.
  const int length = static_cast<int>(strnlen(font->logfont.lfFaceName, LF_FACESIZE));
  if (face == nullptr) return length + 1;
  if (count <= 0) return 0;
  const int copied = std::min(length, count - 1);
  std::memcpy(face, font->logfont.lfFaceName, static_cast<size_t>(copied));
  face[copied] = '\0';
  return copied + 1;
}

BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, INT* widths) {
  auto tc = Prepare(hdc);
  // The range includes both ends, so widths needs last - first + 1 entries.
  if (!tc || widths == nullptr || last < first || last > 0xFFFF) return FALSE;
  for (UINT c = first; c <= last; ++c) {
    // Codes above 0xFF are double-byte characters, lead byte high.
    char bytes[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    const bool pair = c > 0xFF;
    // Goes through the decoder because c is a code in the ANSI code page, while advances are
    // looked up by decoded character. 0x8140 is passed as the bytes 0x81 and 0x40; a single-byte
    // code skips the zero lead byte.
    const auto chars = uao::gdi::DecodeText(pair ? bytes : bytes + 1, pair ? 2 : 1);
    int width = 0;
    for (const auto& ch : chars) width += uao::gdi::CharAdvance(*tc->instance, ch.code);
    widths[c - first] = tc->ToLogicalX(width);
  }
  return TRUE;
}

UINT SetTextAlign(HDC hdc, UINT align) {
  auto* dc = uao::gdi::DeviceContext::FromHandle(hdc);
  if (dc == nullptr) return GDI_ERROR;
  const UINT previous = dc->State().textAlign;
  // Bits outside TA_MASK are dropped, so GetTextAlign may return less than was passed in.
  dc->State().textAlign = align & TA_MASK;
  return previous;
}

UINT GetTextAlign(HDC hdc) {
  auto* dc = uao::gdi::DeviceContext::FromHandle(hdc);
  return dc ? dc->State().textAlign : GDI_ERROR;
}
