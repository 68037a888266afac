// Opening and saving annotation files with errors a program can read.
//
// One reader serves the interface's CUAODoc::Serialize and Load, the list readers and these
// functions; here a failure comes back as an Error that says what was wrong, where (the byte
// offset of the element that could not be read, the list entry, the element) and, once it was
// read, the file's version tag, instead of the interface's message box. For example:
//   "notes.rir: byte 44: expected the class tag of annotation 1, got a reference to object 2"
//
// Ownership: an opened document is the caller's (a unique_ptr); saving only reads the document.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "document/annotation_file.h"
#include "document/doc.h"
#include "page/result.h"

namespace uao {

/// The three versions of the annotation file: k2003 is what the interface writes; k98 and k1
/// are older hosts' and are read and written for exchange with them.
using FileVersion = document::FileVersion;

/// A document read from an annotation file.
struct LoadedDocument {
  /// The document, the caller's.
  std::unique_ptr<CUAODoc> doc;
  /// The version the file was stored in.
  FileVersion version = FileVersion::k2003;
};

/// Reads the annotation file at `path` into a new document (bModified 0). Errors name the path.
Result<LoadedDocument> OpenDocument(const std::string& path);
/// Reads an annotation file held in memory; `name` names it in errors.
Result<LoadedDocument> ReadDocument(std::span<const uint8_t> bytes, const std::string& name = "document");

/// The annotation file's bytes in the version: the list, the tag, the notification flag (not in
/// version 1) and the version's seven prototypes.
Result<std::vector<uint8_t>> EncodeDocument(const CUAODoc& doc, FileVersion version = FileVersion::k2003);
/// The same from parts kept another way: annotations head first, the flag, and the version's
/// seven prototypes in file order (document::Version(version).prototypes).
Result<std::vector<uint8_t>> EncodeAnnotationFile(const CObList& headFirst, int bNotified,
                                                  std::span<CUAO* const> prototypes, FileVersion version);
/// Writes the file through a temporary file renamed over `path`, so a failure leaves no partial
/// file and an existing one untouched. The document, bModified included, is not changed.
Status SaveDocument(const CUAODoc& doc, const std::string& path, FileVersion version = FileVersion::k2003);

/// The reader underneath, for programs that keep the annotations their own way (searches,
/// tools): the list block through `list`, then, when `tail` is given, the version tag, the flag
/// and the prototypes through `tail`. Entries completed before a failure have been handed over.
Status ReadAnnotationFile(std::span<const uint8_t> bytes, const std::string& name, document::ListVisitor& list,
                          document::TailVisitor* tail);

}  // namespace uao
