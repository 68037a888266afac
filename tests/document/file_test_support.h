// Annotation files written by hand from the record rules, and documents stored and read
// through memory files.
#pragma once

#include <cstring>

#include "document/doc.h"
#include "tests/document/bytes.h"

namespace uao::document::testing {

template <typename T>
Bytes Raw(const T& value) {
  Bytes out(sizeof(T));
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}

inline constexpr RECT kUnplaced{-100, -100, -100, -100};

// The 28-byte base record.
Bytes Base(COLORREF color, RECT rc, int penWidth, COLORREF textColor);
// The font the text-bearing kinds are made with.
LOGFONTA DefaultFont();

// A 1 x 1 24-bit picture and a 1 x 1 two-colour picture as packed DIB blocks, and the bytes
// the archive stores for each (length prefix and BMP file).
HGLOBAL TinyPicture();
Bytes TinyPictureRecord();
HGLOBAL TinyMask();
Bytes TinyMaskRecord();

// The tail of a new document's file: version tag, bNotified 1 and the seven default
// prototype records.
Bytes NewDocumentTail();

// One annotation of every kind, with texts longer than a short string keeps inline, points
// and pictures, so that every record has all its parts and allocates; the first at the tail.
void FillEveryKind(CObList& list);
// A document of those, as Serialize stores it.
Bytes EveryKindFile();

// The document as Serialize stores it.
Bytes StoredFile(CUAODoc& doc);
// Serialize reading the bytes; the archive's exceptions pass on.
void SerializeFrom(CUAODoc& doc, const Bytes& bytes);
// Load from a memory file over the bytes.
void LoadFrom(CUAODoc& doc, const Bytes& bytes);

}  // namespace uao::document::testing
