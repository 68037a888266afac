// Annotations exchanged with the standard formats: PDF (annotations with appearance streams
// over the page image) and XFDF (the XML form of PDF annotations, ISO 19444-1).
//
// Every annotation kind maps to one standard annotation (annotation_mapping.h has the table)
// and back, so a file exported and imported again holds the same annotations: kinds,
// positions (to the pixel), colours, widths, arrow styles, points and texts. Positions are
// page pixels, origin at the top left; the formats use points, origin at the bottom left,
// through the page's resolution.
//
// Nothing here writes files: exports hand back the bytes, imports take them, so the caller
// decides how a file is replaced. Failures raise InterchangeError with a message that says
// what was wrong and where (which annotation, which page); the caller names the file.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "annotations/base.h"
#include "platform/win/types.h"

class Vemo;

namespace uao::interchange {

class InterchangeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The page image embedded as the page's content. When `encoded` holds the page's file and it
// is a JPEG, or a TIFF page compressed with CCITT G4 in one strip, its compressed data goes
// into the PDF as it is; everything else is compressed without loss from `image`.
struct PageSource {
  const Vemo* image = nullptr;
  // Dots per inch; the page measures its pixels times 72 / dpi points.
  int dpi = 300;
  std::span<const uint8_t> encoded;
  // Zero-based page of a multi-page TIFF in `encoded`.
  int tiffPage = 0;
};

struct ExportPage {
  PageSource page;
  // Head (newest) first, as the list holds them; the caller keeps them. The kinds that fit
  // themselves to their text are fitted first, as drawing them would.
  std::vector<CUAO*> annotations;
  // The annotation file's time, for the annotations' dates.
  std::time_t modified = 0;
};

struct ExportOptions {
  // The code page of the annotations' texts.
  UINT codePage = 1252;
};

struct ExportResult {
  std::vector<uint8_t> bytes;
  // One line for each annotation that has no standard form (the base class, which draws
  // nothing): its place and why.
  std::vector<std::string> skipped;
};

// A PDF of one page per entry, in order.
ExportResult ExportPdf(std::span<const ExportPage> pages, const ExportOptions& options);
// An XFDF document of the same annotations; pictures go in as PNG.
ExportResult ExportXfdf(std::span<const ExportPage> pages, const ExportOptions& options);

struct ImportOptions {
  UINT codePage = 1252;
  // Characters the code page cannot hold become '?' instead of failing the import.
  bool lossy = false;
  // One-based.
  int pageIndex = 1;
};

struct ImportResult {
  // Head (newest) first: the last annotation of the page is the newest.
  std::vector<std::unique_ptr<CUAO>> annotations;
  // One line for each annotation that was not imported: its place and why.
  std::vector<std::string> skipped;
};

// Resolution of a PDF page: that of the image covering the page when there is one, else
// defaultDpi.
ImportResult ImportPdf(std::span<const uint8_t> pdf, const ImportOptions& options, int defaultDpi = 300);

// The page's size in pixels and its resolution, which XFDF does not carry.
struct PageGeometry {
  LONG width = 0;
  LONG height = 0;
  int dpi = 300;
  // Pages of the image; an annotation on any other page is an error.
  int pageCount = 1;
};
ImportResult ImportXfdf(std::span<const uint8_t> xfdf, const PageGeometry& page, const ImportOptions& options);

}  // namespace uao::interchange
