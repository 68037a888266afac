/*
 * Translates annotation objects into the neutral exchange entry and builds new ones from such an
 * entry. Going out, the object's runtime class picks the subtype and which fields are filled;
 * coming back, the subtype and a few telling fields (subject, colour, width, picture, alpha) pick
 * the class again, so both directions must agree on those signs. Whole pixel positions become
 * pixel centres and are rounded back, and text passes between the ANSI code page and UTF-8. The
 * drawing stored with text kinds and pictureless stamps is not read on the way back.
 */
#include "interchange/annotation_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "interchange/drawn_appearance.h"
#include "interchange/pictures.h"
#include "platform/win/code_page.h"

namespace uao::interchange {
namespace {

// Added to a whole pixel position on the way out and subtracted before rounding on the way in:
// pixel 10 becomes 10.5 and returns as 10. Rectangle edges are not shifted.
constexpr double kPixelCentre = 0.5;

// The corners may come in either order: left 50 and right 10 give 10 to 50. Lines do not use this,
// because the order of their corners is their direction.
RectPx Normalised(const RECT& r) {
  return RectPx{static_cast<double>(std::min(r.left, r.right)), static_cast<double>(std::min(r.top, r.bottom)),
                static_cast<double>(std::max(r.left, r.right)), static_cast<double>(std::max(r.top, r.bottom))};
}

RECT WholeNormalised(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

// The length is passed explicitly, so the conversion does not depend on finding a terminating
// zero.
std::string Utf8(const CString& text, UINT codePage) {
  return win::AnsiToUtf8(std::string_view(text, static_cast<size_t>(text.GetLength())), codePage);
}

FontStyle Font(const LOGFONTA& font) {
  FontStyle style;
  style.face = std::string(annotations::FaceName(font));
  // LOGFONT heights are negative for character height and positive for cell height; the sign is
  // dropped here, and ApplyFont writes the size back as a negative height.
  style.sizePx = std::abs(static_cast<double>(font.lfHeight));
  // Weights collapse to two: 600 and above return from ApplyFont as 700, everything lighter as
  // 400.
  style.bold = font.lfWeight >= 600;
  style.italic = font.lfItalic != 0;
  return style;
}

void Grow(RectPx& r, double by) {
  r.left -= by;
  r.top -= by;
  r.right += by;
  r.bottom += by;
}

void Include(RectPx& r, PointPx p) {
  r.left = std::min(r.left, p.x);
  r.top = std::min(r.top, p.y);
  r.right = std::max(r.right, p.x);
  r.bottom = std::max(r.bottom, p.y);
}

// The drawn rectangle of a kind that fits itself to its text, and its drawing.
void DrawnText(CUAO& annotation, ExchangeAnnotation& out) {
  // Must come before rcPos is read, since both the rectangle and the drawing take their area from
  // it.
  FitToText(annotation);
  const RECT area = WholeNormalised(annotation.rcPos);
  out.rect = Normalised(area);
  out.drawn = DrawAnnotation(annotation, area);
}

void LineEntry(CUAOLine& line, ExchangeAnnotation& out) {
  out.subtype = Subtype::kLine;
  out.color = line.crColor;
  out.widthPx = std::max(1, line.iPenWidth);
  // left/top is the start and right/bottom the end, unsorted, so a line drawn from right to left
  // keeps its direction and its arrow heads stay at the proper ends.
  out.start = {line.rcPos.left + kPixelCentre, line.rcPos.top + kPixelCentre};
  out.end = {line.rcPos.right + kPixelCentre, line.rcPos.bottom + kPixelCentre};
  const bool headAtEnd = line.iArrowStyle == 1 || line.iArrowStyle == 3;
  const bool headAtStart = line.iArrowStyle == 2 || line.iArrowStyle == 3;
  out.endEnding = headAtEnd ? LineEnding::kClosedArrow : LineEnding::kNone;
  out.startEnding = headAtStart ? LineEnding::kClosedArrow : LineEnding::kNone;
  out.rect = RectPx{out.start.x, out.start.y, out.start.x, out.start.y};
  Include(out.rect, out.end);
  // Room for the arrow heads around the ends. With pen width 2 and style 1 the head needs 4 * 1.5
  // = 6, more than half the pen, so the rectangle grows by 7 on each side; without a head it grows
  // by 1 + 1 = 2.
  const double head = line.iArrowStyle >= 1 && line.iArrowStyle <= 3 ? std::max(4, line.iPenWidth) * 1.5 : 0;
  Grow(out.rect, std::max(out.widthPx / 2, head) + 1);
}

void InkEntry(CUAOStroke& stroke, ExchangeAnnotation& out) {
  out.subtype = Subtype::kInk;
  out.color = stroke.crColor;
  out.widthPx = std::max(1, stroke.iPenWidth);
  out.rect = Normalised(stroke.rcPos);
  std::vector<PointPx> path;
  path.reserve(static_cast<size_t>(stroke.arrPoint.GetSize()));
  // Starts from the stroke's own rectangle and only grows, so a stroke without points keeps rcPos
  // as its rectangle.
  RectPx ink = out.rect;
  for (INT_PTR i = 0; i < stroke.arrPoint.GetSize(); ++i) {
    const CPoint p = stroke.arrPoint[i];
    // Stroke points are offsets from the corner of rcPos: with left 100, an offset of 5 becomes
    // 105.5 on the page.
    const PointPx at{stroke.rcPos.left + p.x + kPixelCentre, stroke.rcPos.top + p.y + kPixelCentre};
    path.push_back(at);
    RectPx pen{at.x - out.widthPx / 2, at.y - out.widthPx / 2, at.x + out.widthPx / 2, at.y + out.widthPx / 2};
    Include(ink, {pen.left, pen.top});
    Include(ink, {pen.right, pen.bottom});
  }
  out.rect = ink;
  out.ink.push_back(std::move(path));
}

template <typename Stamp>
void PictureStampEntry(Stamp& stamp, HGLOBAL picture, HGLOBAL mask, UINT codePage, ExchangeAnnotation& out) {
  out.subtype = Subtype::kStamp;
  out.contents = Utf8(stamp.strName, codePage);
  out.rect = Normalised(stamp.rcPos);
  out.picture = mask != nullptr ? MaskedPictureSamples(picture, mask) : PictureSamples(picture);
  // Without a picture the stamp shows its placeholder, drawn as it is.
  if (out.picture.Empty()) out.drawn = DrawAnnotation(stamp, WholeNormalised(stamp.rcPos));
}

// The code page's bytes of a text, or nothing when it cannot hold a character of it.
// Texts end their lines with CR LF; other producers, and XML, end them with LF or CR alone.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The CR of a CR LF pair is skipped and its LF then writes the whole pair, so a pair is not
    // doubled. A lone CR or LF also becomes CR LF.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' || text[i] == '\n' ? std::string("\r\n") : std::string(1, text[i]);
  }
  return out;
}

std::optional<std::string> Ansi(const std::string& utf8Text, UINT codePage, bool lossy) {
  const std::string utf8 = WithCrLf(utf8Text);
  std::string bytes = win::Utf8ToAnsi(utf8, codePage);
  // Converting back and comparing detects any character the code page lost. The comparison is with
  // the text after WithCrLf; against the original, a text with bare LF line ends would be refused.
  // With lossy set, the substituted bytes are accepted.
  if (!lossy && win::AnsiToUtf8(bytes, codePage) != utf8) return std::nullopt;
  return bytes;
}

LONG Round(double v) {
  constexpr double kLimit = 1 << 30;
  // Clamping to 2^30 either way comes before the cast, so a far-off coordinate cannot leave the
  // range of LONG. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<LONG>(std::lround(std::clamp(v, -kLimit, kLimit)));
}

RECT WholeRect(const RectPx& r) { return RECT{Round(r.left), Round(r.top), Round(r.right), Round(r.bottom)}; }

void ApplyFont(const FontStyle& style, LOGFONTA& font) {
  // Fills the whole structure first; fields the style does not carry, and a height or face it
  // leaves unset, keep these defaults.
  MakeDefaultLogFont(&font);
  // A positive size below half a pixel would round to 0, which Windows takes as a request for its
  // default height, so at least 1 is used.
  if (style.sizePx > 0) font.lfHeight = -std::max<LONG>(1, Round(style.sizePx));
  font.lfWeight = style.bold ? 700 : 400;
  font.lfItalic = style.italic ? 1 : 0;
  if (!style.face.empty()) {
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    // Copies at most one byte less than the array holds, so the cleared last byte still ends a
    // long name.
    std::memcpy(font.lfFaceName, style.face.data(), std::min(style.face.size(), sizeof font.lfFaceName - 1));
  }
}

// Inverse of the style numbers in LineEntry: 1 is a head at the end, 2 at the start, 3 at both.
// Any ending other than a closed arrow counts as none.
int ArrowStyle(const ExchangeAnnotation& entry) {
  const bool atEnd = entry.endEnding == LineEnding::kClosedArrow;
  const bool atStart = entry.startEnding == LineEnding::kClosedArrow;
  return atEnd && atStart ? 3 : atEnd ? 1 : atStart ? 2 : 0;
}

}  // namespace

// The first matching test wins, and dynamic_cast also accepts derived classes, so a class derived
// from another listed here must be tested before its base. Returns nothing for a class that
// matches no test.
std::optional<ExchangeAnnotation> ToExchange(CUAO& annotation, UINT codePage) {
  ExchangeAnnotation out;
  out.rect = Normalised(annotation.rcPos);
  if (auto* sticker = dynamic_cast<CUAOSticker*>(&annotation)) {
    out.subtype = Subtype::kFreeText;
    out.color = sticker->crColor;
    // Together with the colour, this width marks the entry as a sticker; FromExchange makes a
    // plain CUAOText from a free text entry that has neither.
    out.widthPx = 1;
    out.font = Font(sticker->lfFont);
    out.textColor = sticker->crTextColor;
    out.contents = Utf8(sticker->strText, codePage);
    DrawnText(*sticker, out);
  } else if (auto* text = dynamic_cast<CUAOText*>(&annotation)) {
    out.subtype = Subtype::kFreeText;
    out.font = Font(text->lfFont);
    out.textColor = text->crTextColor;
    out.contents = Utf8(text->strText, codePage);
    DrawnText(*text, out);
  } else if (auto* line = dynamic_cast<CUAOLine*>(&annotation)) {
    LineEntry(*line, out);
  } else if (auto* stroke = dynamic_cast<CUAOStroke*>(&annotation)) {
    InkEntry(*stroke, out);
  } else if (auto* textStamp = dynamic_cast<CUAOTextStamp*>(&annotation)) {
    out.subtype = Subtype::kStamp;
    out.font = Font(textStamp->lfFont);
    out.textColor = textStamp->crTextColor;
    out.contents = Utf8(textStamp->strRawText, codePage);
    out.subject = Utf8(textStamp->strText, codePage);
    DrawnText(*textStamp, out);
  } else if (auto* masked = dynamic_cast<CUAOBmpStampWithMask*>(&annotation)) {
    PictureStampEntry(*masked, masked->hImage, masked->hMask, codePage, out);
  } else if (auto* bitmap = dynamic_cast<CUAOBmpStamp*>(&annotation)) {
    PictureStampEntry(*bitmap, bitmap->hDib, nullptr, codePage, out);
  } else if (dynamic_cast<CUAOTextHighlight*>(&annotation) != nullptr) {
    out.subtype = Subtype::kHighlight;
    out.color = annotation.crColor;
  } else if (dynamic_cast<CUAOBookMark*>(&annotation) != nullptr) {
    out.subtype = Subtype::kText;
    out.color = annotation.crColor;
    // Bookmarks and notes share the text subtype, and FromExchange tells them apart by this
    // subject alone.
    out.subject = kBookmarkSubject;
    out.outline = true;
  } else if (dynamic_cast<CUAOMark*>(&annotation) != nullptr) {
    out.subtype = Subtype::kSquare;
    out.interior = annotation.crColor;
  } else {
    return std::nullopt;
  }
  return out;
}

// page and number count from zero and are shown from one: page 0, number 2 reads "annotation 3 of
// page 1".
std::string SkippedLine(CUAO& annotation, size_t page, size_t number) {
  return "annotation " + std::to_string(number + 1) + " of page " + std::to_string(page + 1) + " (" +
         annotation.GetRuntimeClass()->m_lpszClassName + "): it has no standard form; not exported";
}

// Returns a new object owned by the caller, or null with the reason in *why, which must therefore
// point to a string. Colours absent from the entry leave the new object's own default in place.
std::unique_ptr<CUAO> FromExchange(const ExchangeAnnotation& entry, UINT codePage, bool lossy, std::string* why) {
  // Sets the target only on success; on failure it fills *why, so callers just return null.
  const auto text = [&](const std::string& utf8, CString& to) {
    std::optional<std::string> bytes = Ansi(utf8, codePage, lossy);
    if (!bytes) {
      *why = "its text holds characters that code page " + std::to_string(codePage) + " cannot hold";
      return false;
    }
    to = CString(bytes->c_str());
    return true;
  };
  const RECT rect = WholeRect(entry.rect);
  switch (entry.subtype) {
    case Subtype::kSquare: {
      auto mark = std::make_unique<CUAOMark>();
      mark->rcPos = rect;
      // The fill colour comes first, as ToExchange stores it there, then the outline colour, then
      // the mark's default.
      mark->crColor = entry.interior.value_or(entry.color.value_or(mark->crColor));
      return mark;
    }
    case Subtype::kHighlight: {
      auto highlight = std::make_unique<CUAOTextHighlight>();
      highlight->rcPos = rect;
      if (entry.color) highlight->crColor = *entry.color;
      return highlight;
    }
    case Subtype::kText: {
      if (entry.subject == kBookmarkSubject) {
        auto bookmark = std::make_unique<CUAOBookMark>();
        bookmark->rcPos = rect;
        if (entry.color) bookmark->crColor = *entry.color;
        return bookmark;
      }
      auto note = std::make_unique<CUAOSticker>();
      note->rcPos = rect;
      if (entry.color) note->crColor = *entry.color;
      if (!text(entry.contents, note->strText)) return nullptr;
      return note;
    }
    case Subtype::kFreeText: {
      if (entry.color || entry.widthPx > 0) {
        auto note = std::make_unique<CUAOSticker>();
        note->rcPos = rect;
        if (entry.color) note->crColor = *entry.color;
        note->crTextColor = entry.textColor;
        ApplyFont(entry.font, note->lfFont);
        if (!text(entry.contents, note->strText)) return nullptr;
        return note;
      }
      auto free = std::make_unique<CUAOText>();
      free->rcPos = rect;
      free->crTextColor = entry.textColor;
      ApplyFont(entry.font, free->lfFont);
      if (!text(entry.contents, free->strText)) return nullptr;
      return free;
    }
    case Subtype::kLine: {
      auto line = std::make_unique<CUAOLine>();
      // Taken from the end points, not from entry.rect, which is widened for pen and heads and has
      // lost the direction.
      line->rcPos = RECT{Round(entry.start.x - kPixelCentre), Round(entry.start.y - kPixelCentre),
                         Round(entry.end.x - kPixelCentre), Round(entry.end.y - kPixelCentre)};
      if (entry.color) line->crColor = *entry.color;
      line->iPenWidth = std::max<LONG>(1, Round(entry.widthPx));
      line->iArrowStyle = ArrowStyle(entry);
      return line;
    }
    case Subtype::kInk: {
      auto stroke = std::make_unique<CUAOStroke>();
      stroke->rcPos = rect;
      if (entry.color) stroke->crColor = *entry.color;
      stroke->iPenWidth = std::max<LONG>(1, Round(entry.widthPx));
      for (const auto& path : entry.ink) {
        for (const PointPx& p : path) {
          // Offsets are taken from the rounded rectangle stored in rcPos, so the page position
          // survives a rectangle widened by the pen. If left 98.5 rounds to 99, a point at 100.5
          // is stored as 1, and 99 + 1 is pixel 100 again. Points of successive paths are appended
          // to the one list.
          stroke->arrPoint.Add(CPoint(Round(p.x - kPixelCentre) - rect.left, Round(p.y - kPixelCentre) - rect.top));
        }
      }
      return stroke;
    }
    case Subtype::kStamp:
      break;
  }
  // A stamp entry with a picture becomes a bitmap stamp, with a mask if it has alpha; one without
  // becomes a text stamp.
  if (!entry.picture.Empty()) {
    CString name;
    // Converted before any picture block is made, so a refused name returns without having
    // allocated one.
    if (!text(entry.contents, name)) return nullptr;
    if (!entry.picture.alpha.empty()) {
      auto masked = std::make_unique<CUAOBmpStampWithMask>();
      masked->rcPos = rect;
      masked->strName = name;
      masked->hImage = SamplesToDib(entry.picture);
      masked->hMask = AlphaToMaskDib(entry.picture);
      if (masked->hImage == nullptr || masked->hMask == nullptr) {
        *why = "its picture cannot be held in memory";
        return nullptr;
      }
      return masked;
    }
    auto bitmap = std::make_unique<CUAOBmpStamp>();
    bitmap->rcPos = rect;
    bitmap->strName = name;
    bitmap->hDib = SamplesToDib(entry.picture);
    if (bitmap->hDib == nullptr) {
      *why = "its picture cannot be held in memory";
      return nullptr;
    }
    return bitmap;
  }
  auto stamp = std::make_unique<CUAOTextStamp>();
  stamp->rcPos = rect;
  stamp->crTextColor = entry.textColor;
  ApplyFont(entry.font, stamp->lfFont);
  if (!text(entry.contents, stamp->strRawText)) return nullptr;
  // The subject carries the stamp's strText and the contents its strRawText; an entry without a
  // subject uses the contents for both.
  if (!text(entry.subject.empty() ? entry.contents : entry.subject, stamp->strText)) return nullptr;
  return stamp;
}

}  // namespace uao::interchange
