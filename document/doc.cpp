/*
 * Keeps the annotation list, the tracker and the property target consistent as annotations are
 * added and deleted. Every deletion of an annotation ends in DeleteAnnotation, which clears the
 * document's references before freeing the object. Its callers unlink the annotation first, so the
 * list holds no freed pointer.
 */
#include "document/doc.h"

#include "annotations/base.h"
#include "trackers/rect_tracker.h"

CObject* CUAODoc::CreateObject() { return new CUAODoc; }
IMPLEMENT_RUNTIMECLASS(CUAODoc, CObject, kNonSerialSchema, CUAODoc::CreateObject)

CUAODoc::CUAODoc()
    : bNotified(1), bModified(0), lstRir(10), pRirTracker(nullptr), pActiveRir(nullptr), pPropertyRir(nullptr) {}

CUAODoc::~CUAODoc() { DeleteRirContent(); }

CUAORectTracker* CUAODoc::GetRirTracker() { return pRirTracker; }

void CUAODoc::SetRirTracker(CUAORectTracker* p) { pRirTracker = p; }

void CUAODoc::AddRir(CUAO* p) {
  if (p == nullptr) return;
  lstRir.AddHead(p);
  bModified = 1;
}

void CUAODoc::DeleteRirContent() {
  DeleteTracker();
  DeleteListContent(lstRir);
}

void CUAODoc::DeleteListContent(CObList& list) {
  if (list.IsEmpty()) return;
  while (!list.IsEmpty()) DeleteAnnotation(static_cast<CUAO*>(list.RemoveHead()));
  bModified = 1;
}

void CUAODoc::RemoveEmptyRIR() {
  for (POSITION position = lstRir.GetHeadPosition(); position != nullptr;) {
    const POSITION current = position;
    // GetNext advances position before the node in current is removed, so the walk survives the
    // removal.
    auto* annotation = static_cast<CUAO*>(lstRir.GetNext(position));
    if (annotation->IsEmpty() == 0) continue;
    lstRir.RemoveAt(current);
    DeleteAnnotation(annotation);
  }
}

void CUAODoc::DeleteTopRir() {
  if (pRirTracker == nullptr) return;
  DeleteTracker();
  if (!lstRir.IsEmpty()) DeleteAnnotation(static_cast<CUAO*>(lstRir.RemoveHead()));
}

void CUAODoc::DeleteAnnotation(CUAO* p) {
  // The tracker must still exist for this comparison, and goes before the annotation it points to.
  if (pRirTracker != nullptr && pRirTracker->pRir == p) DeleteTracker();
  if (pPropertyRir == p) pPropertyRir = nullptr;
  delete p;
}

void CUAODoc::DeleteTracker() {
  delete pRirTracker;
  pRirTracker = nullptr;
}
