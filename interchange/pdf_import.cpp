/*
 * Reads the annotations of one PDF page and makes the program's own annotation objects from them.
 * ImportPdf opens the file, picks the page and works out its resolution, from which a PageSpace is
 * made that turns points into page pixels. Each annotation then passes through SubtypeOf, Entry,
 * which gathers its values in a neutral record, and FromExchange, which builds the object. A
 * subtype that is not supported is skipped, mostly with a note in the result, whereas a supported
 * annotation that can't be converted ends the whole import with an InterchangeError.
 */
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>

#include "annotations/base.h"
#include "document/annotation_file.h"
#include "interchange/annotation_mapping.h"
#include "interchange/entry_limits.h"
#include "interchange/interchange.h"
#include "interchange/pdf_images.h"
#include "interchange/pdf_objects.h"
#include "interchange/rich_text.h"

namespace uao::interchange {
namespace {

using pdf::NumberOf;

constexpr const char* kEncrypted = "the PDF is encrypted; decrypt it first (qpdf --decrypt)";

// The subtypes that Entry can read; nullopt for another name makes ImportPdf skip the annotation
// instead of failing.
std::optional<Subtype> SubtypeOf(const std::string& name) {
  if (name == "/Square") return Subtype::kSquare;
  if (name == "/Highlight") return Subtype::kHighlight;
  if (name == "/Text") return Subtype::kText;
  if (name == "/FreeText") return Subtype::kFreeText;
  if (name == "/Line") return Subtype::kLine;
  if (name == "/Ink") return Subtype::kInk;
  if (name == "/Stamp") return Subtype::kStamp;
  return std::nullopt;
}

std::string TextOf(QPDFObjectHandle object) { return object.isString() ? object.getUTF8Value() : std::string(); }

// Four numbers as the normalised rectangle they span, in page pixels.
std::optional<RectPx> RectOf(QPDFObjectHandle array, const PageSpace& space) {
  if (!array.isArray() || array.getArrayNItems() != 4) return std::nullopt;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    QPDFObjectHandle item = array.getArrayItem(i);
    if (!item.isNumber()) return std::nullopt;
    v[i] = item.getNumericValue();
  }
  // The corners may come in either order. PDF's y axis points up, so the larger y is the top edge
  // and goes first: [10 700 110 650] has its top at 700 and its bottom at 650.
  RectPx r{space.PxX(std::min(v[0], v[2])), space.PxY(std::max(v[1], v[3])), space.PxX(std::max(v[0], v[2])),
           space.PxY(std::min(v[1], v[3]))};
  return r;
}

// /BS goes before the older /Border, whose third number is the width. A /BS without /W does not
// count, so /Border is still asked before the fallback.
double BorderWidth(QPDFObjectHandle annot, double fallback) {
  QPDFObjectHandle bs = annot.getKey("/BS");
  if (bs.isDictionary() && bs.hasKey("/W")) return NumberOf(bs.getKey("/W"), fallback);
  QPDFObjectHandle border = annot.getKey("/Border");
  if (border.isArray() && border.getArrayNItems() >= 3) return NumberOf(border.getArrayItem(2), fallback);
  return fallback;
}

LineEnding EndingOf(QPDFObjectHandle name) {
  if (!name.isName()) return LineEnding::kNone;
  const std::string n = name.getName();
  // Four arrow shapes, open or closed and pointing either way, become the one closed arrow; other
  // endings, such as circles, become none.
  return n == "/ClosedArrow" || n == "/OpenArrow" || n == "/RClosedArrow" || n == "/ROpenArrow"
             ? LineEnding::kClosedArrow
             : LineEnding::kNone;
}

// The picture of a stamp's normal appearance: its first image, unless it is the library's
// own drawing of a text.
std::optional<Raster> StampPicture(QPDFObjectHandle annot, bool* drawnText) {
  QPDFObjectHandle ap = annot.getKey("/AP");
  if (!ap.isDictionary()) return std::nullopt;
  QPDFObjectHandle normal = ap.getKey("/N");
  if (!normal.isStream()) return std::nullopt;
  QPDFObjectHandle resources = normal.getDict().getKey("/Resources");
  if (!resources.isDictionary()) return std::nullopt;
  QPDFObjectHandle xobjects = resources.getKey("/XObject");
  if (!xobjects.isDictionary()) return std::nullopt;
  // An entry of this name marks a drawing of text; it has to be tested before the search, or an
  // image beside it would be taken for the stamp's picture.
  if (xobjects.hasKey("/Drawn")) {
    *drawnText = true;
    return std::nullopt;
  }
  // The keys come sorted, so "first" is by name and not by drawing order. If that image can't be
  // read the result is empty; later ones are not tried.
  for (const std::string& key : xobjects.getKeys()) {
    QPDFObjectHandle x = xobjects.getKey(key);
    if (x.isStream() && x.getDict().getKey("/Subtype").isName() &&
        x.getDict().getKey("/Subtype").getName() == "/Image") {
      return pdf::ReadRasterImage(x);
    }
  }
  return std::nullopt;
}

// The resolution of the image that covers the page, as the export draws it.
int PageDpi(QPDFPageObjectHelper& page, double widthPt, int fallback) {
  // The first image that gives a plausible value decides, and its width is taken to span the page:
  // 2550 pixels across 612 points give 2550 * 72 / 612 = 300 dpi. With no such image the caller's
  // value stands.
  for (auto& [name, image] : page.getImages()) {
    const double pixels = NumberOf(image.getDict().getKey("/Width"));
    if (pixels > 0 && widthPt > 0) {
      const long dpi = std::lround(pixels * 72 / widthPt);
      if (dpi >= 1 && dpi <= 100000) return static_cast<int>(dpi);
    }
  }
  return fallback;
}

// Gives nullopt with the reason in `why` when a part it can't do without is missing or out of
// bounds; ImportPdf puts the annotation's place before that text. Optional parts that are absent
// leave the record's defaults.
std::optional<ExchangeAnnotation> Entry(QPDFObjectHandle annot, Subtype subtype, const PageSpace& space,
                                        std::string* why) {
  ExchangeAnnotation entry;
  entry.subtype = subtype;
  std::optional<RectPx> rect = RectOf(annot.getKey("/Rect"), space);
  if (!rect || !SaneRect(*rect)) {
    *why = "its rectangle is missing or lies beyond any page";
    return std::nullopt;
  }
  entry.rect = *rect;
  COLORREF colour = 0;
  // ReadColour is false for an empty array, which means no colour, so the field then stays unset.
  if (pdf::ReadColour(annot.getKey("/C"), &colour)) entry.color = colour;
  if (pdf::ReadColour(annot.getKey("/IC"), &colour)) entry.interior = colour;
  entry.contents = TextOf(annot.getKey("/Contents"));
  entry.subject = TextOf(annot.getKey("/Subj"));
  const double defaultWidth = subtype == Subtype::kFreeText ? 0 : 1;
  entry.widthPx = BorderWidth(annot, defaultWidth) / space.Scale();
  if (annot.getKey("/DA").isString()) {
    ReadDefaultAppearance(annot.getKey("/DA").getStringValue(), space, &entry.font, &entry.textColor);
  }
  // Read after /DA and into the same fields, so where both give a value the style string's is the
  // one that stays.
  if (annot.getKey("/DS").isString()) {
    ReadDefaultStyle(annot.getKey("/DS").getUTF8Value(), space, &entry.font, &entry.textColor);
  }
  if (subtype == Subtype::kLine) {
    QPDFObjectHandle l = annot.getKey("/L");
    if (!l.isArray() || l.getArrayNItems() != 4) {
      *why = "its line has no end points";
      return std::nullopt;
    }
    entry.start = {space.PxX(NumberOf(l.getArrayItem(0))), space.PxY(NumberOf(l.getArrayItem(1)))};
    entry.end = {space.PxX(NumberOf(l.getArrayItem(2))), space.PxY(NumberOf(l.getArrayItem(3)))};
    QPDFObjectHandle le = annot.getKey("/LE");
    // Endings are optional: without a pair of names the line keeps the record's defaults.
    if (le.isArray() && le.getArrayNItems() == 2) {
      entry.startEnding = EndingOf(le.getArrayItem(0));
      entry.endEnding = EndingOf(le.getArrayItem(1));
    }
  }
  if (subtype == Subtype::kInk) {
    QPDFObjectHandle list = annot.getKey("/InkList");
    size_t total = 0;
    for (int i = 0; list.isArray() && i < list.getArrayNItems(); ++i) {
      QPDFObjectHandle path = list.getArrayItem(i);
      if (!path.isArray()) continue;
      // Counts over all the paths together, and before a path's points are stored, so an oversized
      // list is refused without being copied first.
      total += static_cast<size_t>(path.getArrayNItems()) / 2;
      if (total > kMaxInkPoints) {
        *why = "its ink list holds more than " + std::to_string(kMaxInkPoints) + " points";
        return std::nullopt;
      }
      std::vector<PointPx> points;
      // Coordinates come in pairs and an odd one at the end is dropped: five numbers give two
      // points.
      for (int j = 0; j + 1 < path.getArrayNItems(); j += 2) {
        points.push_back({space.PxX(NumberOf(path.getArrayItem(j))), space.PxY(NumberOf(path.getArrayItem(j + 1)))});
      }
      entry.ink.push_back(std::move(points));
    }
  }
  if (subtype == Subtype::kStamp) {
    bool drawnText = false;
    // A stamp without a readable picture is no error; the entry goes on with its picture unset.
    if (std::optional<Raster> picture = StampPicture(annot, &drawnText)) entry.picture = std::move(*picture);
  }
  return entry;
}

}  // namespace

ImportResult ImportPdf(std::span<const uint8_t> bytes, const ImportOptions& options, int defaultDpi) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  try {
    // qpdf reads from this memory without copying it, so `bytes` has to stay valid for as long as
    // `pdf` is used.
    pdf.processMemoryFile("input", reinterpret_cast<const char*>(bytes.data()), bytes.size());
  } catch (const QPDFExc& e) {
    if (e.getErrorCode() == qpdf_e_password) throw InterchangeError(kEncrypted);
    throw InterchangeError("not a PDF that can be read: " + e.getMessageDetail());
  } catch (const std::exception& e) {
    throw InterchangeError(std::string("not a PDF that can be read: ") + e.what());
  }
  // A file whose user password is empty opens without an error, so encryption has to be asked for
  // separately.
  if (pdf.isEncrypted()) throw InterchangeError(kEncrypted);
  ImportResult result;
  try {
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // Page numbers count from 1; the check comes before the subtraction that makes the index.
    if (options.pageIndex < 1 || static_cast<size_t>(options.pageIndex) > pages.size()) {
      throw InterchangeError("the PDF has no page " + std::to_string(options.pageIndex) + " (it has " +
                             std::to_string(pages.size()) + ")");
    }
    QPDFPageObjectHelper page = pages[static_cast<size_t>(options.pageIndex - 1)];
    QPDFObjectHandle box = page.getMediaBox().getArrayNItems() == 4 ? page.getMediaBox() : QPDFObjectHandle::newNull();
    // Without a media box of four entries the page is taken as US Letter, 612 by 792 points.
    const double widthPt = box.isArray() ? NumberOf(box.getArrayItem(2)) - NumberOf(box.getArrayItem(0)) : 612;
    const double heightPt = box.isArray() ? NumberOf(box.getArrayItem(3)) - NumberOf(box.getArrayItem(1)) : 792;
    const int dpi = PageDpi(page, widthPt, defaultDpi);
    // The first value is the page height in pixels, needed because PDF measures up from the
    // bottom: 792 points at 300 dpi are 3300.
    const PageSpace space{heightPt * dpi / 72.0, dpi};

    QPDFObjectHandle annots = page.getObjectHandle().getKey("/Annots");
    for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
      QPDFObjectHandle annot = annots.getArrayItem(i);
      const std::string where = "annotation " + std::to_string(i + 1) + " of page " + std::to_string(options.pageIndex);
      if (!annot.isDictionary()) continue;
      QPDFObjectHandle subtypeName = annot.getKey("/Subtype");
      const std::string name = subtypeName.isName() ? subtypeName.getName() : "(none)";
      std::optional<Subtype> subtype = SubtypeOf(name);
      if (!subtype) {
        // Popups and links are passed over without a note; other unsupported subtypes are reported
        // to the caller.
        if (name != "/Popup" && name != "/Link")
          result.skipped.push_back(where + ": subtype " + document::ShortText(name) + " is not imported");
        continue;
      }
      std::string why;
      std::optional<ExchangeAnnotation> entry = Entry(annot, *subtype, space, &why);
      if (!entry) throw InterchangeError(where + ": " + why);
      std::unique_ptr<CUAO> annotation = FromExchange(*entry, options.codePage, options.lossy, &why);
      if (!annotation) throw InterchangeError(where + ": " + why);
      // Each one goes in at the front, so the result runs in the reverse of the PDF's order.
      result.annotations.insert(result.annotations.begin(), std::move(annotation));
    }
  } catch (const QPDFExc& e) {
    throw InterchangeError("the PDF is damaged: " + e.getMessageDetail());
  }
  return result;
}

}  // namespace uao::interchange
