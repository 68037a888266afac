#include "interchange/appearance.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "annotations/arrow_head.h"
#include "interchange/number_text.h"
#include "interchange/pdf_images.h"
#include "interchange/pdf_objects.h"

namespace uao::interchange::pdf {
namespace {

// Operands with at most four decimals, as the numbers of the dictionaries.
std::string Num(double v) { return Decimal(v, 4); }

std::string Rgb(COLORREF c) {
  return Num((c & 0xFF) / 255.0) + " " + Num(((c >> 8) & 0xFF) / 255.0) + " " + Num(((c >> 16) & 0xFF) / 255.0);
}

// Points of the form: page pixels relative to the rectangle's bottom left, in points.
struct FormSpace {
  const RectPx& rect;
  double scale;
  std::string Point(PointPx p) const { return Num((p.x - rect.left) * scale) + " " + Num((rect.bottom - p.y) * scale); }
};

std::string LineContent(const ExchangeAnnotation& entry, const FormSpace& form) {
  const COLORREF c = entry.color.value_or(0);
  std::string s = Rgb(c) + " RG " + Rgb(c) + " rg " + Num(entry.widthPx * form.scale) + " w 1 J 1 j\n";
  s += form.Point(entry.start) + " m " + form.Point(entry.end) + " l S\n";
  const double dx = entry.end.x - entry.start.x;
  const double dy = entry.end.y - entry.start.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) return s;
  const int headLength = annotations::ArrowLength(static_cast<int>(std::lround(entry.widthPx)));
  const auto head = [&](PointPx tip, double ux, double uy) {
    const POINT at{static_cast<LONG>(std::lround(tip.x - 0.5)), static_cast<LONG>(std::lround(tip.y - 0.5))};
    const auto corners = annotations::ArrowHead(at, ux, uy, headLength);
    std::string path;
    for (size_t i = 0; i < corners.size(); ++i) {
      path += form.Point({corners[i].x + 0.5, corners[i].y + 0.5}) + (i == 0 ? " m " : " l ");
    }
    s += path + "h B\n";
  };
  if (entry.endEnding == LineEnding::kClosedArrow) head(entry.end, -dx / length, -dy / length);
  if (entry.startEnding == LineEnding::kClosedArrow) head(entry.start, dx / length, dy / length);
  return s;
}

std::string InkContent(const ExchangeAnnotation& entry, const FormSpace& form) {
  std::string s = Rgb(entry.color.value_or(0)) + " RG " + Num(entry.widthPx * form.scale) + " w 1 J 1 j\n";
  for (const auto& path : entry.ink) {
    if (path.empty()) continue;
    s += form.Point(path[0]) + " m";
    // A single point is drawn as a dot by the round cap.
    if (path.size() == 1) s += " " + form.Point(path[0]) + " l";
    for (size_t i = 1; i < path.size(); ++i) s += " " + form.Point(path[i]) + " l";
    s += " S\n";
  }
  return s;
}

}  // namespace

QPDFObjectHandle Appearance(QPDF& pdf, RasterImages& images, const ExchangeAnnotation& entry, const PageSpace& space) {
  const FormSpace form{entry.rect, space.Scale()};
  const double width = (entry.rect.right - entry.rect.left) * form.scale;
  const double height = (entry.rect.bottom - entry.rect.top) * form.scale;
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  std::string content;
  const Raster& picture = !entry.drawn.Empty() ? entry.drawn : entry.picture;
  if (!picture.Empty()) {
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    // Import tells the library's own drawing of a text from a stamp's picture by this name.
    const char* name = !entry.drawn.Empty() ? "/Drawn" : "/Picture";
    xobjects.replaceKey(name, images.Image(picture));
    resources.replaceKey("/XObject", xobjects);
    // Viewers round an image's edges to whole device pixels; a hundredth of a pixel inside keeps
    // an edge on a pixel boundary from rounding outwards by floating-point error.
    const double inset = 0.01 * form.scale;
    content = "q " + Num(width - 2 * inset) + " 0 0 " + Num(height - 2 * inset) + " " + Num(inset) + " " + Num(inset) +
              " cm " + name + " Do Q\n";
  } else if (entry.subtype == Subtype::kSquare || entry.subtype == Subtype::kHighlight ||
             entry.subtype == Subtype::kText) {
    // Marks tint the page as a highlighter does, and a white one paints white; highlights and
    // bookmarks, which draw nothing of their own, show as such tints, as rir shows them.
    const COLORREF fill = entry.subtype == Subtype::kSquare ? entry.interior.value_or(0) : entry.color.value_or(0);
    if (fill != 0x00FFFFFF) {
      QPDFObjectHandle state = QPDFObjectHandle::newDictionary();
      state.replaceKey("/BM", Name("Multiply"));
      QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
      states.replaceKey("/Tint", state);
      resources.replaceKey("/ExtGState", states);
      content = "/Tint gs ";
    }
    content += Rgb(fill) + " rg 0 0 " + Num(width) + " " + Num(height) + " re f\n";
  } else if (entry.subtype == Subtype::kLine) {
    content = LineContent(entry, form);
  } else if (entry.subtype == Subtype::kInk) {
    content = InkContent(entry, form);
  }
  QPDFObjectHandle stream = pdf.newStream(content);
  QPDFObjectHandle dict = stream.getDict();
  dict.replaceKey("/Type", Name("XObject"));
  dict.replaceKey("/Subtype", Name("Form"));
  dict.replaceKey("/BBox", QPDFObjectHandle::newArray({Number(0), Number(0), Number(width), Number(height)}));
  dict.replaceKey("/Resources", resources);
  return stream;
}

}  // namespace uao::interchange::pdf
