// CUAODoc: the annotation document the host keeps for each viewed document: its annotation
// list (head = newest), the tracker of the annotation being worked on, and two flags.
//
// The public data members keep their declaration order; hosts read and write them directly.
// The document owns the annotations in lstRir and the tracker in pRirTracker.
#pragma once

#include "platform/afx/object.h"
#include "platform/afx/oblist.h"
#include "platform/win/types.h"

class CUAO;
class CUAORectTracker;

class CUAODoc : public CObject {
  // Schema 0xFFFF and a factory; the class is not findable by name, for no file stores it.
  DECLARE_DYNCREATE(CUAODoc)

 public:
  CUAODoc();
  // DeleteRirContent, then the list.
  ~CUAODoc() override;
  CUAODoc(const CUAODoc&) = delete;
  CUAODoc& operator=(const CUAODoc&) = delete;

  CUAORectTracker* GetRirTracker();
  // Stores p; the previous tracker is neither deleted nor returned.
  void SetRirTracker(CUAORectTracker* p);

  // Puts p at the head of lstRir (the document owns it from then on) and marks the document
  // modified. A null p is ignored: the list holds annotations only.
  void AddRir(CUAO* p);
  // Deletes the tracker, then every annotation of lstRir.
  void DeleteRirContent();
  // Removes and deletes the annotations of `list` from the head on; marks the document
  // modified when there was at least one. A tracker or property target among them is
  // forgotten before its annotation goes.
  void DeleteListContent(CObList& list);
  // Deletes every annotation whose IsEmpty answers non-zero, and the tracker when its
  // annotation is one of them.
  void RemoveEmptyRIR();
  // With a tracker: deletes it, then the head annotation whatever it is. Without one: nothing.
  void DeleteTopRir();

  int bNotified;
  int bModified;
  CObList lstRir;
  CUAORectTracker* pRirTracker;
  // Set by the host only: the annotation the property commands edit when there is no tracker.
  CUAO* pPropertyRir;

 private:
  // Removes every reference the document holds to the annotation (its tracker is deleted),
  // then deletes the annotation.
  void DeleteAnnotation(CUAO* p);
  void DeleteTracker();
};
