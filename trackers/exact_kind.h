// The annotation of a tracker as the class a tracker needs, or null. Every annotation class
// records CObject as its base, so only the exact class is accepted, as IsKindOf would.
#pragma once

#include "annotations/base.h"

namespace uao::trackers {

// record is RUNTIME_CLASS(Kind).
template <class Kind>
Kind* ExactKind(CUAO* annotation, const CRuntimeClass* record) {
  if (annotation == nullptr || annotation->GetRuntimeClass() != record) return nullptr;
  return static_cast<Kind*>(annotation);
}

}  // namespace uao::trackers
