/*
 * Writes annotations as an XFDF document and builds annotations from one, using pugixml for the
 * tree. Export walks the pages and turns each exchange entry into one element of a flat list, with
 * page pixels converted to PDF coordinates. Import goes the other way for a single page: it picks
 * the elements that name that page, has a Reader fill an exchange entry from each, and converts
 * the entry to an annotation object. Elements of unknown kinds are noted as skipped, while bad
 * values in an element being read throw InterchangeError and end the whole import.
 */
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "annotations/base.h"
#include "document/annotation_file.h"
#include "host_bindings/image.h"
#include "interchange/annotation_mapping.h"
#include "interchange/entry_limits.h"
#include "interchange/export_walk.h"
#include "interchange/interchange.h"
#include "interchange/number_text.h"
#include "interchange/png_samples.h"
#include "interchange/rich_text.h"

namespace uao::interchange {
namespace {

constexpr const char* kNamespace = "http://ns.adobe.com/xfdf/";
constexpr const char* kPngData = "data:image/png;base64,";

struct ElementName {
  Subtype subtype;
  const char* name;
};
// Serves both directions: Write looks up the name by subtype, ImportXfdf the subtype by name. A
// subtype without a row would be written as a square and never read back.
constexpr ElementName kElements[] = {
    {Subtype::kSquare, "square"},     {Subtype::kHighlight, "highlight"}, {Subtype::kText, "text"},
    {Subtype::kFreeText, "freetext"}, {Subtype::kLine, "line"},           {Subtype::kInk, "ink"},
    {Subtype::kStamp, "stamp"},
};

std::string Num(double v) { return Decimal(v, 4); }

const char* EndingName(LineEnding e) { return e == LineEnding::kClosedArrow ? "ClosedArrow" : "None"; }

void Write(pugi::xml_node annots, const ExchangeAnnotation& entry, int page, const std::string& name,
           const std::string& date, const PageSpace& space) {
  const char* element = "square";
  for (const ElementName& e : kElements) {
    if (e.subtype == entry.subtype) element = e.name;
  }
  pugi::xml_node node = annots.append_child(element);
  node.append_attribute("page") = page;
  const RectPx& r = entry.rect;
  // Pixel rows grow downwards and PDF coordinates upwards, so the bottom edge goes second and the
  // top edge last, giving the order left, bottom, right, top.
  node.append_attribute("rect") =
      (Num(space.X(r.left)) + "," + Num(space.Y(r.bottom)) + "," + Num(space.X(r.right)) + "," + Num(space.Y(r.top)))
          .c_str();
  node.append_attribute("name") = name.c_str();
  node.append_attribute("date") = date.c_str();
  node.append_attribute("creationdate") = date.c_str();
  node.append_attribute("flags") = "print";
  // A square is described by its fill alone: it gets interior-color and no color, with black when
  // no fill is set.
  if (entry.color && entry.subtype != Subtype::kSquare)
    node.append_attribute("color") = HexColour(*entry.color).c_str();
  if (entry.subtype == Subtype::kSquare)
    node.append_attribute("interior-color") = HexColour(entry.interior.value_or(0)).c_str();
  if (entry.subtype != Subtype::kHighlight && entry.subtype != Subtype::kText && entry.subtype != Subtype::kStamp) {
    node.append_attribute("width") = Num(entry.widthPx * space.Scale()).c_str();
  }
  if (!entry.subject.empty()) node.append_attribute("subject") = entry.subject.c_str();
  if (!entry.contents.empty()) node.append_child("contents").text() = entry.contents.c_str();
  switch (entry.subtype) {
    case Subtype::kHighlight:
      // The corners go top left, top right, bottom left, bottom right. A box from 10,20 to 110,70
      // gives 10,70,110,70,10,20,110,20. Reader takes a highlight's place from rect and does not
      // read coords.
      node.append_attribute("coords") =
          (Num(space.X(r.left)) + "," + Num(space.Y(r.top)) + "," + Num(space.X(r.right)) + "," + Num(space.Y(r.top)) +
           "," + Num(space.X(r.left)) + "," + Num(space.Y(r.bottom)) + "," + Num(space.X(r.right)) + "," +
           Num(space.Y(r.bottom)))
              .c_str();
      break;
    case Subtype::kFreeText:
    case Subtype::kStamp:
      // A stamp without a picture shows text and so needs its font and colour; one with a picture
      // carries the image instead.
      if (entry.subtype == Subtype::kFreeText || entry.picture.Empty()) {
        node.append_child("defaultappearance").text() = DefaultAppearance(entry.font, entry.textColor, space).c_str();
        node.append_child("defaultstyle").text() = DefaultStyle(entry.font, entry.textColor, space).c_str();
      }
      if (!entry.picture.Empty()) {
        node.append_child("imagedata").text() = (kPngData + Base64(EncodePng(entry.picture))).c_str();
      }
      break;
    case Subtype::kLine:
      node.append_attribute("start") = (Num(space.X(entry.start.x)) + "," + Num(space.Y(entry.start.y))).c_str();
      node.append_attribute("end") = (Num(space.X(entry.end.x)) + "," + Num(space.Y(entry.end.y))).c_str();
      // The head belongs to the start point and the tail to the end point; Reader maps them back
      // the same way.
      node.append_attribute("head") = EndingName(entry.startEnding);
      node.append_attribute("tail") = EndingName(entry.endEnding);
      // In PDF the interior colour of a line fills its endings, so closed arrows come out in the
      // line's own colour.
      node.append_attribute("interior-color") = HexColour(entry.color.value_or(0)).c_str();
      break;
    case Subtype::kInk: {
      pugi::xml_node list = node.append_child("inklist");
      // Each path becomes one gesture of the form "x,y;x,y", so separate strokes stay separate.
      for (const auto& path : entry.ink) {
        std::string points;
        for (const PointPx& p : path) {
          if (!points.empty()) points += ';';
          points += Num(space.X(p.x)) + "," + Num(space.Y(p.y));
        }
        list.append_child("gesture").text() = points.c_str();
      }
      break;
    }
    case Subtype::kSquare:
    case Subtype::kText:
      break;
  }
  if (entry.subtype == Subtype::kText) node.append_attribute("icon") = "Comment";
}

// Treats commas and semicolons as blanks and stops at the first word that is no number, so callers
// must check how many came back: "10,20,x,40" gives only two.
std::vector<double> Numbers(const char* text) {
  std::vector<double> out;
  if (text == nullptr) return out;
  std::string s(text);
  for (char& c : s) {
    if (c == ',' || c == ';') c = ' ';
  }
  std::istringstream in(s);
  double v = 0;
  while (in >> v) out.push_back(v);
  return out;
}

// Reads one annotation element into an exchange entry. It is made anew for each element, so that
// every failure message opens with that element's place in the file.
class Reader {
 public:
  Reader(const PageSpace& space, const std::string& where) : space_(space), where_(where) {}

  ExchangeAnnotation Read(pugi::xml_node node, Subtype subtype) {
    ExchangeAnnotation entry;
    entry.subtype = subtype;
    const std::vector<double> rect = Numbers(node.attribute("rect").value());
    if (rect.size() != 4) Fail("its rect is not four numbers");
    // The corners may come in either order. The larger y is the top edge: "10,70,110,20" and
    // "10,20,110,70" give the same rectangle.
    entry.rect = RectPx{space_.PxX(std::min(rect[0], rect[2])), space_.PxY(std::max(rect[1], rect[3])),
                        space_.PxX(std::max(rect[0], rect[2])), space_.PxY(std::min(rect[1], rect[3]))};
    if (!SaneRect(entry.rect)) Fail("its rectangle lies beyond any page");
    entry.color = Colour(node, "color");
    entry.interior = Colour(node, "interior-color");
    // The default is in points and applies when the attribute is missing: a free text then has no
    // border, other kinds a one point line. At a scale of 0.5 that is 2 pixels.
    const double defaultWidth = subtype == Subtype::kFreeText ? 0 : 1;
    entry.widthPx = node.attribute("width").as_double(defaultWidth) / space_.Scale();
    entry.contents = node.child("contents").text().get();
    entry.subject = node.attribute("subject").value();
    // The appearance is read first and the style second, so the style wins where both give a size
    // or colour. The face comes from the style alone.
    ReadDefaultAppearance(node.child("defaultappearance").text().get(), space_, &entry.font, &entry.textColor);
    ReadDefaultStyle(node.child("defaultstyle").text().get(), space_, &entry.font, &entry.textColor);
    if (subtype == Subtype::kLine) {
      const std::vector<double> start = Numbers(node.attribute("start").value());
      const std::vector<double> end = Numbers(node.attribute("end").value());
      if (start.size() != 2 || end.size() != 2) Fail("its line has no end points");
      entry.start = Point(start[0], start[1]);
      entry.end = Point(end[0], end[1]);
      entry.startEnding = Ending(node.attribute("head").value());
      entry.endEnding = Ending(node.attribute("tail").value());
    }
    if (subtype == Subtype::kInk) {
      size_t total = 0;
      for (pugi::xml_node gesture : node.child("inklist").children("gesture")) {
        // Each point holds one comma: counting them bounds the work before any number is read.
        const std::string_view text = gesture.text().get();
        total += static_cast<size_t>(std::count(text.begin(), text.end(), ','));
        if (total > kMaxInkPoints) Fail("its ink list holds more than " + std::to_string(kMaxInkPoints) + " points");
        // The view covers pugixml's null-terminated string, so its data can be passed on as a C
        // string.
        const std::vector<double> v = Numbers(text.data());
        std::vector<PointPx> path;
        // Numbers are taken in pairs, and an odd one at the end is dropped: five numbers make two
        // points.
        for (size_t i = 0; i + 1 < v.size(); i += 2) path.push_back(Point(v[i], v[i + 1]));
        entry.ink.push_back(std::move(path));
      }
    }
    if (subtype == Subtype::kStamp) {
      std::string_view data = node.child("imagedata").text().get();
      // No image data is not an error: the picture stays empty, which marks a text stamp.
      if (!data.empty()) {
        if (!data.starts_with(kPngData)) Fail("its imagedata is not a base64 PNG");
        std::optional<std::vector<uint8_t>> png = FromBase64(data.substr(std::strlen(kPngData)));
        std::optional<Raster> picture = png ? DecodePng(*png) : std::nullopt;
        // Covers both bad base64 and bytes that DecodePng refuses. Fail does not return, so the
        // picture is present below.
        if (!picture) Fail("its imagedata is not a PNG that can be read");
        entry.picture = std::move(*picture);
      }
    }
    return entry;
  }

  [[noreturn]] void Fail(const std::string& why) const { throw InterchangeError(where_ + ": " + why); }

 private:
  // The check is made on the converted pixel values, since those are what the entry stores.
  PointPx Point(double x, double y) const {
    const PointPx p{space_.PxX(x), space_.PxY(y)};
    if (!SaneCoordinate(p.x) || !SaneCoordinate(p.y)) Fail("a point lies beyond any page");
    return p;
  }
  // A missing attribute and an empty one both mean no colour, as pugixml returns an empty string
  // for either. Any other text must parse, or the import fails.
  std::optional<COLORREF> Colour(pugi::xml_node node, const char* attribute) const {
    const char* text = node.attribute(attribute).value();
    if (*text == '\0') return std::nullopt;
    std::optional<COLORREF> c = ReadHexColour(text);
    if (!c) Fail(std::string("its ") + attribute + " is not #RRGGBB");
    return c;
  }
  // Exchange entries know one arrow style here, so an open arrow is read as a closed one and other
  // endings as none.
  static LineEnding Ending(std::string_view name) {
    return name == "ClosedArrow" || name == "OpenArrow" ? LineEnding::kClosedArrow : LineEnding::kNone;
  }

  // Held by reference, so the page space must outlive the reader.
  const PageSpace& space_;
  std::string where_;
};

}  // namespace

ExportResult ExportXfdf(std::span<const ExportPage> pages, const ExportOptions& options) {
  ExportResult result;
  pugi::xml_document document;
  // pugixml would write a declaration of its own, but without the encoding; adding one here states
  // UTF-8, which matches the encoding passed to save.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child("xfdf");
  root.append_attribute("xmlns") = kNamespace;
  root.append_attribute("xml:space") = "preserve";
  pugi::xml_node annots = root.append_child("annots");
  // The per-page callback is empty because XFDF has no page elements: each annotation carries its
  // page number itself.
  WalkExport(
      pages, options.codePage, result.skipped, [](const PageStep&) {},
      [&](const PageStep& step, const ExchangeAnnotation& entry, const std::string& name) {
        Write(annots, entry, static_cast<int>(step.index), name, step.date, step.space);
      });
  std::ostringstream out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::string text = out.str();
  result.bytes.assign(text.begin(), text.end());
  return result;
}

ImportResult ImportXfdf(std::span<const uint8_t> xfdf, const PageGeometry& page, const ImportOptions& options) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(xfdf.data(), xfdf.size());
  if (!parsed) {
    throw InterchangeError("not well-formed XML at byte " + std::to_string(parsed.offset) + ": " +
                           parsed.description());
  }
  pugi::xml_node root = document.child("xfdf");
  if (!root) throw InterchangeError("not an XFDF document: its root element is not xfdf");
  // The page space is built from these two values, and sizes are later divided by its scale, so
  // zero must be stopped first.
  if (page.dpi < 1 || page.height < 1) throw InterchangeError("the page has no size or resolution");
  const PageSpace space{static_cast<double>(page.height), page.dpi};
  ImportResult result;
  int index = 0;
  for (pugi::xml_node node : root.child("annots").children()) {
    if (node.type() != pugi::node_element) continue;
    // Counts every element from 1, including popups and those of other pages, so the number in a
    // message can be found by counting in the file.
    ++index;
    const std::string where = "annotation " + std::to_string(index) + " (" + document::ShortText(node.name()) + ")";
    const Subtype* subtype = nullptr;
    for (const ElementName& e : kElements) {
      if (std::string_view(node.name()) == e.name) subtype = &e.subtype;
    }
    if (subtype == nullptr) {
      // A popup is only the window of another annotation, so it is passed over without a note.
      if (std::string_view(node.name()) != "popup") result.skipped.push_back(where + ": not imported");
      continue;
    }
    // A missing page attribute becomes -1 and is refused. The range is checked before the page is
    // compared, so a bad number ends the import whichever page is wanted.
    const int pageNumber = node.attribute("page").as_int(-1);
    if (pageNumber < 0 || pageNumber >= page.pageCount) {
      throw InterchangeError(where + ": it names page " + document::ShortText(node.attribute("page").value()) +
                             ", which the page image does not have (pages are numbered from 0; it has " +
                             std::to_string(page.pageCount) + ")");
    }
    // The option counts pages from 1 and the file from 0: pageIndex 3 takes the elements with page
    // 2.
    if (pageNumber != options.pageIndex - 1) continue;
    Reader reader(space, where);
    ExchangeAnnotation entry = reader.Read(node, *subtype);
    std::string why;
    std::unique_ptr<CUAO> annotation = FromExchange(entry, options.codePage, options.lossy, &why);
    if (!annotation) reader.Fail(why);
    // Annotation lists run newest first, while later elements in the file are the newer ones, so
    // each goes to the front: a, b, c becomes c, b, a.
    result.annotations.insert(result.annotations.begin(), std::move(annotation));
  }
  return result;
}

}  // namespace uao::interchange
