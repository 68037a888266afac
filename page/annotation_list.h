// The annotations of a list as the page functions take them: head (newest) first, the order
// in which CUAODoc::lstRir and CUAOList hold them. The list keeps owning them.
#pragma once

#include <span>
#include <vector>

#include "annotations/base.h"
#include "platform/afx/oblist.h"

namespace uao {

/// Annotations, head (newest) first; the span lends them, their list keeps them.
using AnnotationSpan = std::span<CUAO* const>;

/// The annotations of a list that holds annotations only (lstRir of a document, a CUAOList),
/// head first; null entries are left out.
std::vector<CUAO*> AnnotationsOf(const CObList& list);

}  // namespace uao
