// CUAODoc: the annotation document the host keeps for each viewed document: its annotation
// list (head = newest), the tracker of the annotation being worked on, two flags and the
// default-property prototypes from which new annotations take their properties.
//
// The public data members keep their declaration order; hosts read and write them directly.
// The document owns the annotations in lstRir and the tracker in pRirTracker.
#pragma once

#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "platform/afx/object.h"
#include "platform/afx/oblist.h"
#include "platform/win/types.h"

class CArchive;
class CFile;
class CUAO;
class CUAORectTracker;
class CWnd;

class CUAODoc : public CObject {
  // Schema 0xFFFF and a factory; the class is not findable by name, for no file stores it.
  DECLARE_DYNCREATE(CUAODoc)

 public:
  CUAODoc();
  // DeleteRirContent, then the prototypes and the list.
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

  // Chooses the stamp OnNewRIR makes: the document keeps a copy of the stamp in the
  // prototype of its class and points pActiveRir at that prototype. The overload follows the
  // static type; the CUAO* one, and a null stamp, change nothing.
  void SetActiveRIR(CUAO* p);
  void SetActiveRIR(CUAOTextStamp* p);
  void SetActiveRIR(CUAOBmpStamp* p);
  void SetActiveRIR(CUAOBmpStampWithMask* p);

  // The annotation file: the list block, the version tag "Rir file version 2003", bNotified
  // and seven prototype records. Storing never changes bModified. Loading also reads the
  // versions 98 and 1, appends the file's annotations after those in lstRir and overwrites
  // bNotified and the prototypes the version stores; a tag outside the three raises
  // CFileException::invalidFile after the list block was read. Archive exceptions pass to
  // the caller, exhausted memory as CMemoryException.
  void Serialize(CArchive& ar) override;
  // Reads a whole document from the file's position. On success bModified becomes 0. On any
  // failure the file's annotations are dropped, bNotified and the prototypes get their
  // records back, bModified is left alone, and the load error from the string file is
  // shown; nothing is raised.
  void Load(CFile& file);
  // Appends the complete annotations of the file's list block to `list`; raises nothing and
  // leaves `list` alone when the file cannot be opened.
  void FileToList(const char* fileName, CObList& list);
  // 1 when an annotation of the file's list block finds the text (CUAOList::Find), else 0.
  // The document itself, bModified included, is not touched.
  int Find(const char* fileName, const char* text, int bMatchCase);

  // Creation commands: each makes one annotation from its prototype, puts it at the head of
  // lstRir and marks the document modified. All but OnNewTextStamp and OnNewBmpStamp first
  // notify the host's main window (WM_COMMAND 1013) when bNotified is 0. Exhausted memory
  // raises CMemoryException with nothing added.
  void OnNewMark();
  void OnNewSticker();
  void OnNewText();
  void OnNewLine();
  void OnNewHighlight(SCCVWPOStag start, SCCVWPOStag end);
  void OnNewBookMark(SCCVWPOStag pos);
  void OnNewStroke();
  // A text stamp or a masked bitmap stamp by the exact class of pActiveRir; anything else
  // makes nothing (the notification still goes out).
  void OnNewRIR();
  void OnNewTextStamp();
  void OnNewBmpStamp();

  // Property commands. Each edits a target: the tracker's annotation when there is a tracker,
  // else pPropertyRir; with neither they do nothing. Only OK changes anything.
  //
  // The sticky-note dialog on the tracker's sticky note (exactly a CUAOSticker, else 0 and
  // nothing happens). On OK the note takes the dialog's copy, rirSticker its font and
  // colours, and the tracker is made anew for pWnd; 1 after OK, 0 after Cancel.
  int AnnotationsSticker(int flag, CWnd* pWnd);
  // The font chooser on the target's font and text colour. With a tracker, the tracker is
  // made anew for pWnd and the target copied into its prototype.
  void OnAnnotationsFont(CWnd* pWnd);
  // The line dialog on the target's pen width and, for a line, arrow style; a tracked stroke
  // grows or shrinks by half the change of its width on every side so it stays in place.
  // The target is copied into its prototype.
  void OnAnnotationsLine();
  // The colour chooser on the target's colour, owned by the main window; the target is
  // copied into its prototype.
  void OnAnnotationsColor();

  // Copies the annotation into the prototype of its kind with that kind's assignment (marks,
  // sticky notes, texts, lines, strokes, text stamps). Only an annotation whose iType and
  // exact class agree is copied; anything else changes nothing.
  void SetDefaultProperty(CUAO* p);

  // Memory blocks of annotations: global memory (moveable, shareable) holding a list block.
  // Blocks made here are the caller's; blocks read here stay the caller's and untouched.
  // No operation reports a failure: a block that cannot be read yields the annotations
  // completed before the failure.
  //
  // A block holding p alone; p stays where it was. A null p gives an empty list.
  void RirToMem(CUAO* p, void** ppMem);
  // Appends the block's annotations to *list, in block order; a null list reads nothing.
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
  // The stamp prototype chosen by SetActiveRIR, or null.
  CUAO* pActiveRir;
  CUAOBmpStamp rirBmpStamp;
  CUAOTextStamp rirTextStamp;
  CUAOBmpStampWithMask rirBmpStampWithMask;
  CUAOLine rirLine;
  CUAOSticker rirSticker;
  CUAOStroke rirStroke;
  CUAOText rirText;
  CUAOMark rirMark;
  // Set by the host only: the annotation the property commands edit when there is no tracker.
  CUAO* pPropertyRir;

 private:
  // Removes every reference the document holds to the annotation (its tracker is deleted),
  // then deletes the annotation.
  void DeleteAnnotation(CUAO* p);
  void DeleteTracker();
  // The annotation the property commands edit, or null.
  CUAO* PropertyTarget();
  // Deletes the tracker and makes the target's tracker for pWnd in its place.
  void RemakeTracker(CUAO* target, CWnd* pWnd);
};
