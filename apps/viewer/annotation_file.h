// The annotation file of a page, read and written whole.
#pragma once

#include <string>

class CUAODoc;

namespace uao::viewer {

// Reads the file into the document (its annotations after those there, its flag and
// prototypes). A missing file reads as an empty document and answers false; a file that
// cannot be read raises std::runtime_error naming it and what is wrong, the document then
// holding nothing of it.
bool ReadAnnotations(CUAODoc& doc, const std::string& path);

// Writes the document (version 2003) through a temporary file beside `path` renamed over it,
// so that a failure leaves the previous file as it was and no half-written one; raises
// std::runtime_error naming the file and what is wrong.
void WriteAnnotations(CUAODoc& doc, const std::string& path);

}  // namespace uao::viewer
