// The rules that turn each annotation kind into a standard annotation and back.
//
//   area mark          Square, the colour as its fill (/IC), no border
//   text highlight     Highlight over its rectangle
//   bookmark           Text, and an outline entry pointing at its place
//   sticky note        FreeText with a fill (/C), a one-pixel border, font and text colour
//   free text          FreeText without fill or border
//   line               Line from (left, top) to (right, bottom), /LE ClosedArrow at the ends
//                      its arrow style names
//   freehand stroke    Ink, one path of its points
//   text stamp         Stamp: /Contents the template with its fields, /Subj the text shown
//   bitmap stamp       Stamp with the picture; the masked stamp's mask as its transparency
//
// A bookmark's subject line says what it is.
//
// Back: Square → mark, Highlight → highlight, FreeText → sticky note when it has a fill or
// a border, else free text, Line → line, Ink → stroke, Stamp with a picture → bitmap stamp
// (masked when the picture has transparency), other Stamp → text stamp, Text → sticky note
// (a bookmark when its subject says so). Lines and strokes lie on pixel centres,
// so a point p of the page is p + 0.5 in the formats' continuous coordinates.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "interchange/exchange_annotation.h"
#include "platform/win/types.h"

class CUAO;

namespace uao::interchange {

inline constexpr const char* kBookmarkSubject = "Bookmark";

// The annotation in the formats' terms; texts are converted from the code page. Kinds that
// fit themselves to their text are fitted first, as drawing them would. Nothing for an
// annotation of the base class, which draws nothing and has no kind.
std::optional<ExchangeAnnotation> ToExchange(CUAO& annotation, UINT codePage);

// "annotation N of page P (CLASS): it has no standard form; not exported", N counted from the
// oldest, as the formats list them, P and N from 0 here and from 1 in the line.
std::string SkippedLine(CUAO& annotation, size_t page, size_t number);

// The annotation the entries describe, or null with the reason in `why`. Texts go to the
// code page; a character it cannot hold fails the annotation unless `lossy` is set, which
// lets it become '?'.
std::unique_ptr<CUAO> FromExchange(const ExchangeAnnotation& entry, UINT codePage, bool lossy, std::string* why);

}  // namespace uao::interchange
