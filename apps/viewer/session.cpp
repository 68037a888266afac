/*
 * Applies changes to the annotation document and records each as a history step. An edit holds an
 * annotation's place in the list with its stored bytes before and after; a missing before means it
 * was added, a missing after that it was deleted. Since places and not pointers are recorded, a
 * step stays usable after the annotation object is gone.
 */
#include "apps/viewer/session.h"

#include <algorithm>
#include <utility>

#include "trackers/rect_tracker.h"

namespace uao::viewer {

Session::Session(OpenedPage openedPage, std::string path, size_t historyBytes)
    : page(std::move(openedPage)), annotationPath(std::move(path)), history(historyBytes) {}

void Session::Added(size_t count, const std::string& what) {
  Step step;
  step.what = what;
  // Applied in order, each at its final place from the head.
  for (size_t place = 0; place < count; ++place) {
    CUAO* annotation = AnnotationAt(doc.lstRir, place);
    if (annotation == nullptr) break;
    step.edits.push_back(Edit{place, std::nullopt, StoreAnnotation(*annotation)});
  }
  history.Record(std::move(step));
}

void Session::Delete(CUAO* annotation, const std::string& what) {
  const std::optional<size_t> place = PlaceOf(doc.lstRir, annotation);
  if (!place.has_value()) return;
  Step step;
  step.what = what;
  // The bytes must be taken while the annotation still exists, as they are all that undo has to
  // rebuild it from.
  step.edits.push_back(Edit{*place, StoreAnnotation(*annotation), std::nullopt});
  // The tracker and the property pointer refer to the annotation, so both are let go before it is
  // deleted.
  if (doc.pRirTracker != nullptr && doc.pRirTracker->pRir == annotation) {
    delete doc.pRirTracker;
    doc.pRirTracker = nullptr;
  }
  if (doc.pPropertyRir == annotation) doc.pPropertyRir = nullptr;
  POSITION pos = doc.lstRir.Find(annotation);
  doc.lstRir.RemoveAt(pos);
  delete annotation;
  doc.bModified = 1;
  history.Record(std::move(step));
}

void Session::Change(CUAO* annotation, const std::string& what, const std::function<void()>& change, uint64_t mergeKey,
                     bool prototypes) {
  const std::optional<size_t> place = PlaceOf(doc.lstRir, annotation);
  Step step;
  step.what = what;
  step.mergeKey = mergeKey;
  std::optional<Bytes> before;
  // Without a place in the list the change still runs, but no edit is recorded for the annotation.
  if (place.has_value()) before = StoreAnnotation(*annotation);
  if (prototypes) step.prototypesBefore = StorePrototypes(doc);
  change();
  if (place.has_value()) step.edits.push_back(Edit{*place, std::move(before), StoreAnnotation(*annotation)});
  if (prototypes) step.prototypesAfter = StorePrototypes(doc);
  history.Record(std::move(step));
}

void Session::SizeFontsForPage() {
  // Points to pixels, with 36 added to round to the nearest: 300 dpi gives 3636 / 72 = 50, stored
  // as -50. A negative height asks for the character height rather than the cell height.
  const LONG height = -((12 * std::max(page.dpi, 1) + 36) / 72);
  doc.rirSticker.lfFont.lfHeight = height;
  doc.rirText.lfFont.lfHeight = height;
  doc.rirTextStamp.lfFont.lfHeight = height;
}

bool Session::Undo() { return history.Undo(doc); }

bool Session::Redo() { return history.Redo(doc); }

CUAO* Session::Selected() const { return doc.pRirTracker != nullptr ? doc.pRirTracker->pRir : nullptr; }

// The caller must store the bytes before it touches the annotation; the state after is read here.
void Session::Changed(CUAO* annotation, Bytes before, const std::string& what, uint64_t mergeKey) {
  const std::optional<size_t> place = PlaceOf(doc.lstRir, annotation);
  if (!place.has_value()) return;
  Step step;
  step.what = what;
  step.mergeKey = mergeKey;
  step.edits.push_back(Edit{*place, std::move(before), StoreAnnotation(*annotation)});
  history.Record(std::move(step));
}

}  // namespace uao::viewer
