#include "page/annotation_list.h"

namespace uao {

std::vector<CUAO*> AnnotationsOf(const CObList& list) {
  std::vector<CUAO*> annotations;
  annotations.reserve(static_cast<size_t>(list.GetCount()));
  for (POSITION at = list.GetHeadPosition(); at != nullptr;) {
    // A document's lists hold annotations only (their run-time classes record CObject as
    // their base, so IsKindOf cannot tell them).
    CObject* entry = list.GetNext(at);
    if (entry != nullptr) annotations.push_back(static_cast<CUAO*>(entry));
  }
  return annotations;
}

}  // namespace uao
