// Burning annotations into a page image, as a host does before it prints or exports a page.
//
// Every annotation, from the tail of the list (the oldest) to its head so that the newest ends
// on top, is asked for DrawToMask with the page image, and what it hands back is merged into
// the page at the annotation's place, clipped to the page. The page keeps its size,
// resolution, bit depth and colour table.
//
// Grey masks (the free text, the line, the freehand stroke, the text stamp): an 8-bit grey
// image whose top-left corner lies at the top-left of rcPos normalised as DrawToMask leaves it;
// a line is asked for a margin that holds its pen and arrow heads, and its mask starts that much
// further up and left. A mask level m says how much of the page shows through: 255 (white)
// leaves the pixel, 0 (black) lays the annotation's ink in full. With the coverage a = 255 - m
// and the ink colour C (crColor of lines and strokes, crTextColor of texts and text stamps):
//   two-level pages (1 bit, black and white): black where a >= 128, else unchanged.
//   other pages: the pixel's colour P becomes, channel by channel, R = (P * m + C * a + 127) / 255.
//     True-colour pages (24, 32 bits) take R. Pages with a colour table take the entry nearest
//     to R as image.h converts colours: by grey level (77 R + 150 G + 29 B + 128) / 256 in a
//     grey table (4-bit grey, 8-bit ramp), else by least squared distance, the lowest index on
//     ties.
// The area mark and the sticky note are merged as their Draw shows them, so that burning and
// rendering agree (MergeMark and MergeNoteDrawing in mask_merge.h): the mark ANDs its colour
// into the pixels of rcPos, and the note is drawn by its own Draw (which fits it to its text
// first, as in a view) and laid opaque. On pages with a colour table, and on two-level pages
// above all, both stay readable: a mark that would darken the page as far as its text becomes
// an outline and a dot grid over the page, and a note whose fill and text would take entries
// too close to tell apart is laid white (lightest entry) with black (darkest entry) border
// and text.
// A bitmap stamp's picture (its own block lent, or the masked stamp's composition with the
// page) is stretched by nearest neighbour into the normalised rcPos and converted to the
// page's pixel format. A lent block is detached before its image object is deleted, so it
// stays the stamp's.
// Annotations that hand back no image (highlights, bookmarks, stamps without a picture,
// anything that cannot be drawn) leave the page as it is.
#pragma once

#include "annotations/base.h"
#include "document/doc.h"
#include "host_bindings/image.h"
#include "page/annotation_list.h"
#include "page/page_image.h"
#include "page/result.h"

namespace uao {

/// How many annotations a burn laid into the page.
struct BurnCount {
  /// Annotations merged into the page.
  int burned = 0;
  /// Annotations that handed back no image, or one that could not be merged.
  int skipped = 0;
};

/// Burns one annotation into the page image; false when there was nothing to merge. Exhausted
/// memory raises CMemoryException, as the interface's DrawToMask does.
bool BurnAnnotation(Vemo& page, CUAO& annotation);

/// Burns the document's annotations into the page, oldest first. Errors: an empty page,
/// exhausted memory (the page may then hold some of the annotations).
Result<BurnCount> BurnPage(const CUAODoc& doc, PageImage& page);
/// The same for annotations of any list, head first.
Result<BurnCount> BurnAnnotations(AnnotationSpan headFirst, PageImage& page);

}  // namespace uao
