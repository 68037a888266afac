// Undo and redo of every change to a document, kept as the bytes of the annotations a change
// touched (records.h), not as copies of the whole document, so that undoing one move in a
// document of ten thousand annotations touches one annotation.
//
// A step is a list of edits, each at a place of the list counted from the head (0) as the
// list stands when that edit is applied: an edit with only `after` puts a new annotation
// there, one with only `before` takes the annotation there away, one with both replaces it.
// Redo applies a step's edits in order, undo takes them back in the reverse order. A step may
// also carry the default-property prototypes before and after.
//
// The history is bounded by the bytes it holds (64 MiB unless told otherwise), never by a
// count of steps: the oldest steps go first when a new one would not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/viewer/records.h"

class CObList;
class CUAODoc;

namespace uao::viewer {

inline constexpr size_t kDefaultHistoryBytes = size_t{64} << 20;

struct Edit {
  size_t place = 0;
  std::optional<Bytes> before;
  std::optional<Bytes> after;
};

struct Step {
  std::string what;
  std::vector<Edit> edits;
  std::optional<Bytes> prototypesBefore;
  std::optional<Bytes> prototypesAfter;
  // Steps of the same non-zero key that follow one another become one step (a key held down).
  uint64_t mergeKey = 0;
};

class History {
 public:
  explicit History(size_t limitBytes = kDefaultHistoryBytes) : limit_(limitBytes) {}

  // Records a change already made to the document. Forgets what could be redone. A step
  // that changes nothing is dropped.
  void Record(Step step);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // What the next undo or redo takes back or makes again; empty when there is none.
  std::string UndoWhat() const { return undo_.empty() ? std::string() : undo_.back().step.what; }
  std::string RedoWhat() const { return redo_.empty() ? std::string() : redo_.back().step.what; }
  // Takes the newest step back (or makes the last undone one again) on the document; false
  // when there is none.
  bool Undo(CUAODoc& doc);
  bool Redo(CUAODoc& doc);

  // The state the document is in, as a number: equal numbers mean equal contents, so the
  // host compares it with the one it had when it saved.
  uint64_t State() const { return undo_.empty() ? base_ : undo_.back().id; }
  size_t HeldBytes() const { return held_; }
  size_t UndoSteps() const { return undo_.size(); }

 private:
  struct Kept {
    Step step;
    uint64_t id;
    size_t bytes;
  };
  static size_t BytesOf(const Step& step);
  void Trim();

  size_t limit_;
  size_t held_ = 0;
  uint64_t nextId_ = 1;
  // The state before the oldest step kept.
  uint64_t base_ = 0;
  std::vector<Kept> undo_;
  std::vector<Kept> redo_;
};

// Applies one edit forward (before -> after) or backward on a list of annotations.
void ApplyEdit(CObList& list, const Edit& edit, bool forward);

// The annotation at a place of the list (0 = head), or null.
CUAO* AnnotationAt(CObList& list, size_t place);
// The place of an annotation in the list, or nothing when it is not there.
std::optional<size_t> PlaceOf(CObList& list, const CUAO* annotation);

}  // namespace uao::viewer
