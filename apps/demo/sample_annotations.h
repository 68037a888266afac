// The demo's annotation document: every kind placed on the sample page, with the pictures of
// its stamps drawn by code.
#pragma once

#include "document/doc.h"

namespace uao::demo {

// Fills the document, oldest annotation first, so the list holds the newest at its head.
void AddSampleAnnotations(CUAODoc& doc);

}  // namespace uao::demo
