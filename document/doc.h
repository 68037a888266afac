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

  // Memory blocks of annotations: global memory (moveable, shareable) holding a list block.
  // Blocks made here are the caller's; blocks read here stay the caller's and untouched.
  // No operation reports a failure: a block that cannot be read yields the annotations
  // completed before the failure.
  //
  // A block holding p alone; p stays where it was. A null p gives an empty list.
  void RirToMem(CUAO* p, void** ppMem);
  // Appends the block's annotations to *list, in block order.
  void MemToRir(void* hMem, CObList* list);
  // The block's first annotation, which the caller owns, or null; the others are deleted.
  CUAO* MemToRir(void* hMem);
  // Puts the block's annotations at the head of lstRir, the first one at the very head;
  // returns how many were added.
  int AddRir(void* hMem);
  void FreeMem(void* hMem);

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
