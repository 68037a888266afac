/*
 * Builds the PDF in memory as a graph of qpdf objects and serialises it at the end. WalkExport
 * drives two callbacks that share state: the first adds a page and makes it current, the second
 * appends each annotation, with its appearance stream, to that current page. Bookmarks are
 * collected along the way and linked into an outline once the walk is over, when all their pages
 * exist. Pixel coordinates become points at the moment each entry is written.
 */
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "annotations/base.h"
#include "host_bindings/image.h"
#include "interchange/appearance.h"
#include "interchange/export_walk.h"
#include "interchange/interchange.h"
#include "interchange/pdf_images.h"
#include "interchange/pdf_objects.h"
#include "interchange/rich_text.h"

namespace uao::interchange {
namespace {

using pdf::Name;
using pdf::Number;

// The print bit of /F; without it viewers show the annotation on screen but leave it off paper.
constexpr int kPrintFlag = 4;

// The y axis flips, so the pixel bottom gives the lower y and comes first. On a page 3300 pixels
// high at 300 dpi, left 300, top 300, right 600, bottom 450 becomes [72 684 144 720].
QPDFObjectHandle Rect(const RectPx& r, const PageSpace& space) {
  return QPDFObjectHandle::newArray(
      {Number(space.X(r.left)), Number(space.Y(r.bottom)), Number(space.X(r.right)), Number(space.Y(r.top))});
}

const char* SubtypeName(Subtype subtype) {
  switch (subtype) {
    case Subtype::kSquare:
      return "Square";
    case Subtype::kHighlight:
      return "Highlight";
    case Subtype::kText:
      return "Text";
    case Subtype::kFreeText:
      return "FreeText";
    case Subtype::kLine:
      return "Line";
    case Subtype::kInk:
      return "Ink";
    case Subtype::kStamp:
      return "Stamp";
  }
  return "Square";
}

// The width is in points: 3 pixels at 300 dpi give 0.72. Zero has to be written out as well,
// because a PDF annotation without a border entry defaults to a width of 1.
QPDFObjectHandle Border(double widthPx, const PageSpace& space) {
  QPDFObjectHandle border = QPDFObjectHandle::newDictionary();
  border.replaceKey("/W", Number(widthPx * space.Scale()));
  border.replaceKey("/S", Name("S"));
  return border;
}

QPDFObjectHandle Ending(LineEnding ending) { return Name(ending == LineEnding::kClosedArrow ? "ClosedArrow" : "None"); }

void AddKindEntries(QPDFObjectHandle annot, const ExchangeAnnotation& entry, const PageSpace& space) {
  switch (entry.subtype) {
    case Subtype::kSquare:
      annot.replaceKey("/IC", pdf::Colour(entry.interior.value_or(0)));
      annot.replaceKey("/BS", Border(0, space));
      break;
    case Subtype::kHighlight: {
      const RectPx& r = entry.rect;
      // Corners go top left, top right, bottom left, bottom right. This is the order viewers
      // expect in practice; going round the rectangle instead would make many draw a twisted
      // shape.
      annot.replaceKey("/QuadPoints", QPDFObjectHandle::newArray(
                                          {Number(space.X(r.left)), Number(space.Y(r.top)), Number(space.X(r.right)),
                                           Number(space.Y(r.top)), Number(space.X(r.left)), Number(space.Y(r.bottom)),
                                           Number(space.X(r.right)), Number(space.Y(r.bottom))}));
      break;
    }
    case Subtype::kText:
      annot.replaceKey("/Name", Name("Comment"));
      annot.replaceKey("/Open", QPDFObjectHandle::newBool(false));
      break;
    case Subtype::kFreeText:
      annot.replaceKey("/DA", QPDFObjectHandle::newString(DefaultAppearance(entry.font, entry.textColor, space)));
      annot.replaceKey("/DS", pdf::Text(DefaultStyle(entry.font, entry.textColor, space)));
      annot.replaceKey("/RC", pdf::Text(RichText(entry.contents, entry.font, entry.textColor, space)));
      annot.replaceKey("/BS", Border(entry.widthPx, space));
      break;
    case Subtype::kLine:
      annot.replaceKey("/L", QPDFObjectHandle::newArray({Number(space.X(entry.start.x)), Number(space.Y(entry.start.y)),
                                                         Number(space.X(entry.end.x)), Number(space.Y(entry.end.y))}));
      annot.replaceKey("/LE", QPDFObjectHandle::newArray({Ending(entry.startEnding), Ending(entry.endEnding)}));
      // For a line /IC fills the arrow heads, so it repeats the line's own colour, as the
      // appearance stream does.
      annot.replaceKey("/IC", pdf::Colour(entry.color.value_or(0)));
      annot.replaceKey("/BS", Border(entry.widthPx, space));
      break;
    case Subtype::kInk: {
      QPDFObjectHandle list = QPDFObjectHandle::newArray();
      // Each path becomes one flat array of alternating x and y, so separate strokes stay
      // unconnected.
      for (const auto& path : entry.ink) {
        QPDFObjectHandle points = QPDFObjectHandle::newArray();
        for (const PointPx& p : path) {
          points.appendItem(Number(space.X(p.x)));
          points.appendItem(Number(space.Y(p.y)));
        }
        list.appendItem(points);
      }
      annot.replaceKey("/InkList", list);
      annot.replaceKey("/BS", Border(entry.widthPx, space));
      break;
    }
    case Subtype::kStamp:
      // A stamp counts as text when the library drew it or when it has no picture; one that
      // carries only a picture has no font to record.
      if (!entry.drawn.Empty() || entry.picture.Empty()) {
        annot.replaceKey("/DA", QPDFObjectHandle::newString(DefaultAppearance(entry.font, entry.textColor, space)));
      }
      break;
  }
}

struct OutlineEntry {
  std::string title;
  QPDFObjectHandle page;
  double left;
  double top;
};

// Links the bookmarks as one flat level of siblings under the root. The items are indirect objects
// because /Parent, /Prev and /Next refer to each other in cycles, which direct objects cannot
// express. With no bookmarks the catalogue gets no /Outlines at all.
void AddOutline(QPDF& pdf, const std::vector<OutlineEntry>& entries) {
  if (entries.empty()) return;
  QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  root.replaceKey("/Type", Name("Outlines"));
  std::vector<QPDFObjectHandle> items;
  for (const OutlineEntry& e : entries) {
    QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    item.replaceKey("/Title", pdf::Text(e.title));
    item.replaceKey("/Parent", root);
    // The null zoom tells the viewer to keep its current magnification and only move to the place.
    item.replaceKey("/Dest", QPDFObjectHandle::newArray(
                                 {e.page, Name("XYZ"), Number(e.left), Number(e.top), QPDFObjectHandle::newNull()}));
    if (!items.empty()) {
      item.replaceKey("/Prev", items.back());
      items.back().replaceKey("/Next", item);
    }
    items.push_back(item);
  }
  root.replaceKey("/First", items.front());
  root.replaceKey("/Last", items.back());
  root.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(items.size())));
  pdf.getRoot().replaceKey("/Outlines", root);
}

// An image XObject fills the unit square, so the cm matrix stretches it to the page size in
// points: 2550 by 3300 pixels at 300 dpi give 612 by 792.
QPDFObjectHandle NewPage(QPDF& pdf, const PageSource& source, const PageSpace& space) {
  const double width = space.X(source.image->GetImageWidth());
  const double height = space.heightPx * space.Scale();
  QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
  xobjects.replaceKey("/Page", pdf::PageImage(pdf, source));
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/XObject", xobjects);
  QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  page.replaceKey("/Type", Name("Page"));
  page.replaceKey("/MediaBox", QPDFObjectHandle::newArray({Number(0), Number(0), Number(width), Number(height)}));
  page.replaceKey("/Resources", resources);
  page.replaceKey("/Contents", pdf.newStream("q " + std::to_string(width) + " 0 0 " + std::to_string(height) +
                                             " 0 0 cm /Page Do Q\n"));
  return page;
}

}  // namespace

ExportResult ExportPdf(std::span<const ExportPage> pages, const ExportOptions& options) {
  ExportResult result;
  QPDF pdf;
  pdf.emptyPDF();
  QPDFPageDocumentHelper document(pdf);
  std::vector<OutlineEntry> outline;
  pdf::RasterImages images(pdf);
  QPDFObjectHandle page;
  WalkExport(
      pages, options.codePage, result.skipped,
      [&](const PageStep& step) {
        page = NewPage(pdf, step.input.page, step.space);
        document.addPage(QPDFPageObjectHelper(page), false);
        // Take the handle back from the page tree, so that /P, /Annots and the outline
        // destinations refer to the page the document really holds.
        page = document.getAllPages().back().getObjectHandle();
        // Created even for a page without annotations, since the other callback appends to it
        // without checking.
        page.replaceKey("/Annots", QPDFObjectHandle::newArray());
      },
      [&](const PageStep& step, const ExchangeAnnotation& entry, const std::string& name) {
        const PageSpace& space = step.space;
        QPDFObjectHandle annot = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        annot.replaceKey("/Type", Name("Annot"));
        annot.replaceKey("/Subtype", Name(SubtypeName(entry.subtype)));
        annot.replaceKey("/Rect", Rect(entry.rect, space));
        annot.replaceKey("/P", page);
        annot.replaceKey("/F", QPDFObjectHandle::newInteger(kPrintFlag));
        annot.replaceKey("/NM", pdf::Text(name));
        annot.replaceKey("/M", QPDFObjectHandle::newString(step.date));
        annot.replaceKey("/CreationDate", QPDFObjectHandle::newString(step.date));
        // A square's colour is its fill and goes into /IC; a /C here would give it an outline
        // colour.
        if (entry.color && entry.subtype != Subtype::kSquare) annot.replaceKey("/C", pdf::Colour(*entry.color));
        if (!entry.contents.empty()) annot.replaceKey("/Contents", pdf::Text(entry.contents));
        if (!entry.subject.empty()) annot.replaceKey("/Subj", pdf::Text(entry.subject));
        AddKindEntries(annot, entry, space);
        QPDFObjectHandle appearance = QPDFObjectHandle::newDictionary();
        appearance.replaceKey("/N", pdf::Appearance(pdf, images, entry, space));
        annot.replaceKey("/AP", appearance);
        // getKey returns a handle to the same array, so appending changes the page itself.
        page.getKey("/Annots").appendItem(annot);
        if (entry.outline) {
          // Titles are numbered through the whole document, not per page: the first bookmark of
          // page 2 is "Bookmark 3" when page 1 had two.
          outline.push_back({"Bookmark " + std::to_string(outline.size() + 1), page, space.X(entry.rect.left),
                             space.Y(entry.rect.top)});
        }
      });
  AddOutline(pdf, outline);

  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  // The file ID is derived from the content instead of the time of writing, so it does not vary
  // between runs with identical output. This has to be set before write().
  writer.setDeterministicID(true);
  writer.write();
  std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  result.bytes.assign(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
  return result;
}

}  // namespace uao::interchange
