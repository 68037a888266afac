// Undo and redo through the session: every change taken back and made again, byte for byte.
#include "apps/viewer/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/viewer/records.h"
#include "apps/viewer/session.h"

namespace {

using uao::viewer::Bytes;
using uao::viewer::Session;
using uao::viewer::StoreAnnotation;

// The list, head first, as bytes: what undo and redo must bring back exactly.
std::vector<Bytes> Contents(CUAODoc& doc) {
  // Comparing stored bytes covers whatever an annotation saves, and the vector's order covers its
  // place in the list.
  std::vector<Bytes> out;
  for (POSITION pos = doc.lstRir.GetHeadPosition(); pos != nullptr;) {
    // GetNext returns the entry at pos and moves pos on, which is why the loop has no step of its
    // own.
    out.push_back(StoreAnnotation(*static_cast<CUAO*>(doc.lstRir.GetNext(pos))));
  }
  return out;
}

// The new mark arrives at the head of the list. Its rectangle is set before Added is called, so
// the recorded step holds the mark in its final place.
CUAO* NewMark(Session& s, RECT at) {
  s.doc.OnNewMark();
  auto* mark = static_cast<CUAO*>(s.doc.lstRir.GetHead());
  mark->SetPos(&at);
  s.Added(1, "new mark");
  return mark;
}

// The edit is passed as a callable, so Change can compare the annotation before and after it. With
// the default key of 0 successive moves stay separate steps; an equal non-zero key joins them.
void Move(Session& s, CUAO* a, int dx, uint64_t mergeKey = 0) {
  s.Change(
      a, "move",
      [&] {
        RECT r = a->rcPos;
        OffsetRect(&r, dx, 0);
        a->SetPos(&r);
      },
      mergeKey);
}

TEST(HistoryTest, EveryKindOfChangeUndoesAndRedoesBackAndForth) {
  Session s({}, "unused.rir");
  // states[0] is the empty document and states[i] the one after step i, so five steps give six
  // states.
  std::vector<std::vector<Bytes>> states{Contents(s.doc)};
  CUAO* a = NewMark(s, {10, 10, 50, 50});
  states.push_back(Contents(s.doc));
  CUAO* b = NewMark(s, {100, 100, 150, 120});
  states.push_back(Contents(s.doc));
  Move(s, a, 7);
  states.push_back(Contents(s.doc));
  s.Change(
      b, "colour", [&] { b->crColor = 0x00112233; }, 0, true);
  states.push_back(Contents(s.doc));
  s.Delete(a, "delete");
  states.push_back(Contents(s.doc));
  ASSERT_EQ(s.doc.lstRir.GetCount(), 1);

  // The second round shows that annotations brought back by undo and redo can themselves be undone
  // and redone.
  for (int round = 0; round < 2; ++round) {
    for (size_t i = states.size() - 1; i > 0; --i) {
      ASSERT_TRUE(s.Undo());
      EXPECT_EQ(Contents(s.doc), states[i - 1]) << "after undoing step " << i;
    }
    EXPECT_FALSE(s.Undo());
    for (size_t i = 1; i < states.size(); ++i) {
      ASSERT_TRUE(s.Redo());
      EXPECT_EQ(Contents(s.doc), states[i]) << "after redoing step " << i;
    }
    EXPECT_FALSE(s.Redo());
  }
}

TEST(HistoryTest, APasteOfSeveralAnnotationsIsOneStep) {
  Session s({}, "unused.rir");
  NewMark(s, {0, 0, 5, 5});
  const std::vector<Bytes> before = Contents(s.doc);
  // Three annotations arrive at the head together, as a paste puts them.
  s.doc.OnNewMark();
  s.doc.OnNewMark();
  s.doc.OnNewMark();
  // The count runs from the head, so the three newest entries form one step on top of the first
  // mark's.
  s.Added(3, "paste");
  const std::vector<Bytes> pasted = Contents(s.doc);
  EXPECT_EQ(s.history.UndoSteps(), 2U);
  ASSERT_TRUE(s.Undo());
  EXPECT_EQ(Contents(s.doc), before);
  ASSERT_TRUE(s.Redo());
  EXPECT_EQ(Contents(s.doc), pasted);
}

TEST(HistoryTest, ChangesOfOneHeldKeyAreOneStepAndAChangeOfNothingIsNone) {
  Session s({}, "unused.rir");
  CUAO* a = NewMark(s, {10, 10, 20, 20});
  const std::vector<Bytes> placed = Contents(s.doc);
  // Five moves of 1 under key 42 take left from 10 to 15 and leave two steps: the creation and one
  // move.
  for (int i = 0; i < 5; ++i) Move(s, a, 1, 42);
  EXPECT_EQ(s.history.UndoSteps(), 2U);
  EXPECT_EQ(a->rcPos.left, 15);
  // A move by 0 leaves the same bytes, so no step is recorded.
  Move(s, a, 0);
  EXPECT_EQ(s.history.UndoSteps(), 2U);
  ASSERT_TRUE(s.Undo());
  EXPECT_EQ(Contents(s.doc), placed);
}

TEST(HistoryTest, TheBoundDropsTheOldestStepsButNeverTheNewest) {
  // Room for a few steps only.
  Session s({}, "unused.rir", 2000);
  CUAO* a = NewMark(s, {0, 0, 10, 10});
  // With the creation this makes 51 steps, so a count below 51 shows that old ones were dropped.
  for (int i = 0; i < 50; ++i) Move(s, a, 1);
  EXPECT_LE(s.history.HeldBytes(), 2000U);
  EXPECT_GE(s.history.UndoSteps(), 1U);
  EXPECT_LT(s.history.UndoSteps(), 51U);
  size_t undone = 0;
  while (s.Undo()) ++undone;
  // What is left after undoing everything kept is a state after some of the moves.
  ASSERT_EQ(s.doc.lstRir.GetCount(), 1);
  // Each undone step takes back one pixel: with 10 steps undone, left would be 40. The creation is
  // the oldest step and goes first, which is why the mark is still there.
  EXPECT_EQ(static_cast<CUAO*>(s.doc.lstRir.GetHead())->rcPos.left, static_cast<LONG>(50 - undone));
}

TEST(HistoryTest, TheSavedStateIsKnownAgainAfterUndoAndRedo) {
  Session s({}, "unused.rir");
  EXPECT_FALSE(s.Modified());
  CUAO* a = NewMark(s, {0, 0, 10, 10});
  EXPECT_TRUE(s.Modified());
  s.MarkSaved();
  EXPECT_FALSE(s.Modified());
  Move(s, a, 3);
  EXPECT_TRUE(s.Modified());
  ASSERT_TRUE(s.Undo());
  EXPECT_FALSE(s.Modified());
  // Goes back past the saved state, which counts as modified just as a new change does; the redo
  // returns to it.
  ASSERT_TRUE(s.Undo());
  EXPECT_TRUE(s.Modified());
  ASSERT_TRUE(s.Redo());
  EXPECT_FALSE(s.Modified());
}

}  // namespace
