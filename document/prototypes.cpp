#include "document/doc.h"

void CUAODoc::SetActiveRIR(CUAO* /*p*/) {}

void CUAODoc::SetActiveRIR(CUAOTextStamp* p) {
  if (p == nullptr) return;
  rirTextStamp = *p;
  pActiveRir = &rirTextStamp;
}

void CUAODoc::SetActiveRIR(CUAOBmpStamp* p) {
  if (p == nullptr) return;
  rirBmpStamp = *p;
  pActiveRir = &rirBmpStamp;
}

void CUAODoc::SetActiveRIR(CUAOBmpStampWithMask* p) {
  if (p == nullptr) return;
  rirBmpStampWithMask = *p;
  pActiveRir = &rirBmpStampWithMask;
}

namespace {

// Assigns p to the prototype when p is of exactly the prototype's class.
template <typename Kind>
void AssignIfExactly(Kind& prototype, CUAO* p) {
  if (p->GetRuntimeClass() == prototype.GetRuntimeClass()) prototype = *static_cast<Kind*>(p);
}

}  // namespace

void CUAODoc::SetDefaultProperty(CUAO* p) {
  if (p == nullptr) return;
  // The kind code alone could name a prototype of another class than the object's.
  switch (p->iType) {
    case uao::annotations::Family("CUAOMark").kind:
      AssignIfExactly(rirMark, p);
      break;
    case uao::annotations::Family("CUAOSticker").kind:
      AssignIfExactly(rirSticker, p);
      break;
    case uao::annotations::Family("CUAOText").kind:
      AssignIfExactly(rirText, p);
      break;
    case uao::annotations::Family("CUAOLine").kind:
      AssignIfExactly(rirLine, p);
      break;
    case uao::annotations::Family("CUAOStroke").kind:
      AssignIfExactly(rirStroke, p);
      break;
    case uao::annotations::Family("CUAOTextStamp").kind:
      AssignIfExactly(rirTextStamp, p);
      break;
    default:
      break;
  }
}
