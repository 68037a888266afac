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
