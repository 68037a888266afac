// The annotation file of a page, read and written whole through the page API.
#pragma once

#include <string>

#include "page/document_io.h"

class CUAODoc;

namespace uao::viewer {

// Reads the file into the document (its annotations after those there, its flag and
// prototypes) and tells the version it was stored in. A missing file reads as an empty
// document and answers false; a file that cannot be read raises std::runtime_error naming it,
// the byte and what is wrong, and leaves the document as it was.
bool ReadAnnotations(CUAODoc& doc, const std::string& path, FileVersion* version = nullptr);

// Writes the document in the version through a temporary file renamed over `path`, so that a
// failure leaves the previous file as it was and no half-written one; raises
// std::runtime_error naming the file and what is wrong.
void WriteAnnotations(const CUAODoc& doc, const std::string& path, FileVersion version = FileVersion::k2003);

}  // namespace uao::viewer
