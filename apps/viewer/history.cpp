/*
 * Replays recorded changes on a document's annotation list and keeps the steps on two stacks
 * within a byte limit. The host changes the document first and then calls Record; Undo and Redo
 * move a step from one stack to the other and run its edits through ApplyStep, which rebuilds
 * annotations from their bytes. Pointers to annotations held elsewhere can therefore go stale.
 * held_ counts the bytes of both stacks.
 */
#include "apps/viewer/history.h"

#include <iterator>
#include <utility>

#include "document/doc.h"
#include "platform/afx/oblist.h"
#include "trackers/rect_tracker.h"

namespace uao::viewer {
namespace {

// What a kept step costs beyond its bytes: the step, its edits and their vectors.
constexpr size_t kStepOverhead = 256;

bool ChangesNothing(const Edit& edit) {
  return edit.before.has_value() && edit.after.has_value() && *edit.before == *edit.after;
}

// Null when place is at or past the end; Insert then appends and Remove does nothing.
POSITION PositionAt(CObList& list, size_t place) {
  POSITION pos = list.GetHeadPosition();
  for (size_t i = 0; i < place && pos != nullptr; ++i) list.GetNext(pos);
  return pos;
}

void Remove(CObList& list, size_t place) {
  POSITION pos = PositionAt(list, place);
  if (pos == nullptr) return;
  // RemoveAt frees only the list's node, so the annotation is deleted separately.
  delete list.GetAt(pos);
  list.RemoveAt(pos);
}

void Insert(CObList& list, size_t place, const Bytes& bytes) {
  std::unique_ptr<CUAO> annotation = LoadAnnotation(bytes);
  POSITION pos = PositionAt(list, place);
  // The list owns the annotation once it holds it.
  if (pos == nullptr) {
    list.AddTail(annotation.release());
  } else {
    list.InsertBefore(pos, annotation.release());
  }
}

void ApplyStep(CUAODoc& doc, const Step& step, bool forward) {
  // The tracker points at an annotation that may be replaced; the host makes a new one.
  delete doc.pRirTracker;
  doc.pRirTracker = nullptr;
  doc.pPropertyRir = nullptr;
  if (forward) {
    for (const Edit& edit : step.edits) ApplyEdit(doc.lstRir, edit, true);
  } else {
    // Places are counted in the list as each edit found it. With A B C, two removals at place 0
    // took A, then B; undoing them last first puts B before C, then A before B.
    for (auto it = step.edits.rbegin(); it != step.edits.rend(); ++it) ApplyEdit(doc.lstRir, *it, false);
  }
  const std::optional<Bytes>& prototypes = forward ? step.prototypesAfter : step.prototypesBefore;
  if (prototypes.has_value()) LoadPrototypes(doc, *prototypes);
  doc.bModified = 1;
}

}  // namespace

void ApplyEdit(CObList& list, const Edit& edit, bool forward) {
  const std::optional<Bytes>& from = forward ? edit.before : edit.after;
  const std::optional<Bytes>& to = forward ? edit.after : edit.before;
  if (from.has_value()) Remove(list, edit.place);
  if (to.has_value()) Insert(list, edit.place, *to);
}

CUAO* AnnotationAt(CObList& list, size_t place) {
  POSITION pos = PositionAt(list, place);
  return pos == nullptr ? nullptr : static_cast<CUAO*>(list.GetAt(pos));
}

std::optional<size_t> PlaceOf(CObList& list, const CUAO* annotation) {
  size_t place = 0;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr; ++place) {
    if (list.GetNext(pos) == annotation) return place;
  }
  return std::nullopt;
}

size_t History::BytesOf(const Step& step) {
  size_t bytes = kStepOverhead + step.what.size();
  const auto add = [&](const std::optional<Bytes>& b) {
    if (b.has_value()) bytes += b->size();
  };
  for (const Edit& edit : step.edits) {
    bytes += sizeof(Edit);
    add(edit.before);
    add(edit.after);
  }
  add(step.prototypesBefore);
  add(step.prototypesAfter);
  return bytes;
}

void History::Record(Step step) {
  std::erase_if(step.edits, ChangesNothing);
  // Equal prototypes are dropped, so an unchanged pair neither costs bytes nor keeps an otherwise
  // empty step alive.
  if (step.prototypesBefore == step.prototypesAfter) {
    step.prototypesBefore.reset();
    step.prototypesAfter.reset();
  }
  if (step.edits.empty() && !step.prototypesAfter.has_value()) return;
  for (const Kept& k : redo_) held_ -= k.bytes;
  redo_.clear();

  if (step.mergeKey != 0 && !undo_.empty() && undo_.back().step.mergeKey == step.mergeKey) {
    Kept& top = undo_.back();
    held_ -= top.bytes;
    Step& merged = top.step;
    // A repeated change of one annotation keeps where it started and where it ended.
    if (merged.edits.size() == 1 && step.edits.size() == 1 && merged.edits[0].place == step.edits[0].place &&
        merged.edits[0].after.has_value() && step.edits[0].before.has_value()) {
      // Changes a to b and b to c are kept as a to c; the bytes of b are dropped.
      merged.edits[0].after = std::move(step.edits[0].after);
    } else {
      std::move(step.edits.begin(), step.edits.end(), std::back_inserter(merged.edits));
    }
    if (step.prototypesAfter.has_value()) {
      // The earliest prototypesBefore wins, so one undo goes back to before the first merged step.
      if (!merged.prototypesBefore.has_value()) merged.prototypesBefore = std::move(step.prototypesBefore);
      merged.prototypesAfter = std::move(step.prototypesAfter);
    }
    top.bytes = BytesOf(merged);
    // The merged step needs a new id, since the contents now differ from the state the old id
    // stood for, perhaps a saved one.
    top.id = nextId_++;
    held_ += top.bytes;
    Trim();
    return;
  }
  const size_t bytes = BytesOf(step);
  undo_.push_back(Kept{std::move(step), nextId_++, bytes});
  held_ += bytes;
  Trim();
}

void History::Trim() {
  // The newest step stays even when it alone is beyond the bound, so it can be undone.
  size_t drop = 0;
  while (held_ > limit_ && drop + 1 < undo_.size()) {
    held_ -= undo_[drop].bytes;
    // Undoing all the remaining steps leaves the document as the dropped step left it, so base_
    // takes that step's id. With a limit of 1000 and steps of 500, 400 and 300 bytes, held_ falls
    // from 1200 to 700 and one step goes.
    base_ = undo_[drop].id;
    ++drop;
  }
  undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(drop));
}

bool History::Undo(CUAODoc& doc) {
  if (undo_.empty()) return false;
  Kept kept = std::move(undo_.back());
  undo_.pop_back();
  ApplyStep(doc, kept.step, false);
  // held_ stays as it is, as the step's bytes only change stacks.
  redo_.push_back(std::move(kept));
  return true;
}

bool History::Redo(CUAODoc& doc) {
  if (redo_.empty()) return false;
  Kept kept = std::move(redo_.back());
  redo_.pop_back();
  ApplyStep(doc, kept.step, true);
  undo_.push_back(std::move(kept));
  return true;
}

}  // namespace uao::viewer
