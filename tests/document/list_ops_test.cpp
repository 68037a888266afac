/*
 * Checks how a document and an annotation list add, delete and search annotations, using probes
 * that append to a log when they are destroyed or searched. A typical test hands heap-made probes
 * to the document, runs one operation and compares the whole log, which fixes both what was
 * deleted and in which order. The log is declared ahead of the document because the document's
 * destructor deletes what it still holds, and those probes write to the log then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/list.h"
#include "tests/document/probes.h"

namespace {

using uao::document::testing::Log;
using uao::document::testing::ProbeRir;
using uao::document::testing::ProbeTracker;

// The list from head to tail, by the order the annotations were made in `made`.
std::vector<int> Order(const CObList& list, const std::vector<CUAO*>& made) {
  // Only addresses are compared, so `made` may hold annotations that have been deleted since. An
  // element that is not in `made` adds no entry and shows up as a shorter result.
  std::vector<int> out;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    const CObject* element = list.GetNext(position);
    for (size_t i = 0; i < made.size(); ++i) {
      if (made[i] == element) out.push_back(static_cast<int>(i));
    }
  }
  return out;
}

TEST(CUAODocTest, StartsEmptyNotifiedAndUnmodified) {
  CUAODoc doc;
  EXPECT_EQ(doc.bNotified, 1);
  EXPECT_EQ(doc.bModified, 0);
  EXPECT_TRUE(doc.lstRir.IsEmpty());
  EXPECT_EQ(doc.pRirTracker, nullptr);
  EXPECT_EQ(doc.GetRirTracker(), nullptr);
  EXPECT_EQ(doc.pActiveRir, nullptr);
  EXPECT_EQ(doc.pPropertyRir, nullptr);
}

TEST(CUAODocTest, RunTimeClassHasAFactoryButNoRegisteredName) {
  // In MFC, schema 0xFFFF marks a class without serial support. CreateObject works from the record
  // itself, so it does not need the name lookup that fails here.
  const CRuntimeClass* record = RUNTIME_CLASS(CUAODoc);
  EXPECT_STREQ(record->m_lpszClassName, "CUAODoc");
  EXPECT_EQ(record->m_wSchema, 0xFFFFu);
  EXPECT_EQ(record->m_pBaseClass, RUNTIME_CLASS(CObject));
  EXPECT_EQ(CRuntimeClass::FromName("CUAODoc"), nullptr);
  CObject* made = record->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRuntimeClass(), record);
  EXPECT_EQ(static_cast<CUAODoc*>(made)->bNotified, 1);
  delete made;
}

TEST(CUAODocTest, AddRirPutsTheNewestAtTheHeadAndMarksModified) {
  Log log;
  CUAODoc doc;
  std::vector<CUAO*> made = {new ProbeRir(log, "a"), new ProbeRir(log, "b"), new ProbeRir(log, "c")};
  for (CUAO* annotation : made) doc.AddRir(annotation);
  EXPECT_EQ(Order(doc.lstRir, made), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(doc.bModified, 1);

  // Cleared so that a null add can be seen to change neither the count nor the flag.
  doc.bModified = 0;
  doc.AddRir(static_cast<CUAO*>(nullptr));
  EXPECT_EQ(doc.lstRir.GetCount(), 3);
  EXPECT_EQ(doc.bModified, 0);
}

// The tracker points at a, so it has to go before the annotations do. b was added last and is the
// head, so it is deleted before a.
TEST(CUAODocTest, DestructionDeletesTrackerThenAnnotationsFromTheHead) {
  Log log;
  {
    CUAODoc doc;
    auto* a = new ProbeRir(log, "a");
    doc.AddRir(a);
    doc.AddRir(new ProbeRir(log, "b"));
    doc.SetRirTracker(new ProbeTracker(log, a));
  }
  EXPECT_EQ(log, (Log{"delete tracker", "delete b", "delete a"}));
}

// The first tracker lives on the stack, so a setter that deleted the previous one would already
// break here. Whoever replaces a tracker keeps the duty to delete the old one.
TEST(CUAODocTest, SetRirTrackerNeitherDeletesNorReturnsThePrevious) {
  Log log;
  CUAODoc doc;
  ProbeTracker first(log, nullptr);
  auto* second = new ProbeTracker(log, nullptr);
  doc.SetRirTracker(&first);
  doc.SetRirTracker(second);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(doc.GetRirTracker(), second);
}

// The flag follows the deletion and not the list: `other` is separate from lstRir, yet emptying it
// marks the document modified.
TEST(CUAODocTest, DeleteListContentMarksModifiedOnlyWhenSomethingWasDeleted) {
  Log log;
  CUAODoc doc;
  CObList other;
  doc.DeleteListContent(other);
  EXPECT_EQ(doc.bModified, 0);

  other.AddTail(new ProbeRir(log, "x"));
  other.AddTail(new ProbeRir(log, "y"));
  doc.DeleteListContent(other);
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_EQ(doc.bModified, 1);
  EXPECT_EQ(log, (Log{"delete x", "delete y"}));
}

TEST(CUAODocTest, DeleteListContentKeepsAnUnrelatedTracker) {
  Log log;
  CUAODoc doc;
  auto* kept = new ProbeRir(log, "kept");
  doc.AddRir(kept);
  doc.SetRirTracker(new ProbeTracker(log, kept));
  CObList other;
  other.AddTail(new ProbeRir(log, "x"));
  // The tracker goes only when the annotation it holds is in the list being emptied; `kept` is in
  // lstRir, not in `other`.
  doc.DeleteListContent(other);
  EXPECT_NE(doc.pRirTracker, nullptr);
  EXPECT_EQ(log, (Log{"delete x"}));
}

TEST(CUAODocTest, DeleteListContentDeletesTheTrackerBeforeItsAnnotation) {
  Log log;
  CUAODoc doc;
  auto* tracked = new ProbeRir(log, "tracked");
  doc.AddRir(tracked);
  doc.SetRirTracker(new ProbeTracker(log, tracked));
  doc.DeleteListContent(doc.lstRir);
  EXPECT_EQ(doc.pRirTracker, nullptr);
  EXPECT_EQ(log, (Log{"delete tracker", "delete tracked"}));
}

TEST(CUAODocTest, DeleteTopRirWithoutTrackerDoesNothing) {
  Log log;
  CUAODoc doc;
  doc.AddRir(new ProbeRir(log, "a"));
  doc.bModified = 0;
  doc.DeleteTopRir();
  EXPECT_EQ(doc.lstRir.GetCount(), 1);
  EXPECT_TRUE(log.empty());
}

// The list is newest, older, and the tracker holds older, yet it is the head that goes. bModified
// stays 0, so a caller that wants the deletion recorded must set it itself.
TEST(CUAODocTest, DeleteTopRirDeletesTrackerAndHeadWhateverTheTrackerHeld) {
  Log log;
  CUAODoc doc;
  auto* older = new ProbeRir(log, "older");
  doc.AddRir(older);
  doc.AddRir(new ProbeRir(log, "newest"));
  doc.SetRirTracker(new ProbeTracker(log, older));
  doc.bModified = 0;
  doc.DeleteTopRir();
  EXPECT_EQ(log, (Log{"delete tracker", "delete newest"}));
  EXPECT_EQ(doc.pRirTracker, nullptr);
  ASSERT_EQ(doc.lstRir.GetCount(), 1);
  EXPECT_EQ(doc.lstRir.GetHead(), older);
  EXPECT_EQ(doc.bModified, 0);
}

TEST(CUAODocTest, DeleteTopRirOnAnEmptyListDeletesOnlyTheTracker) {
  Log log;
  CUAODoc doc;
  doc.SetRirTracker(new ProbeTracker(log, nullptr));
  doc.DeleteTopRir();
  EXPECT_EQ(log, (Log{"delete tracker"}));
  EXPECT_EQ(doc.pRirTracker, nullptr);
}

// The walk runs from the head, and the tracker is deleted just before the annotation it holds.
// With the tracker on index 2 the list d, c, b, a gives d, tracker, c, a, and b remains.
TEST(CUAODocTest, RemoveEmptyRirRemovesEveryEmptyOneAndItsTrackerOnly) {
  struct Case {
    const char* name;
    int trackedIndex;  // index into the made annotations; -1 for a tracker without one
    Log expected;
  };
  // Made in order a (empty), b, c (empty), d (empty); the list is d c b a.
  const Case cases[] = {
      {"tracker on a kept annotation", 1, {"delete d", "delete c", "delete a"}},
      {"tracker on a removed annotation", 2, {"delete d", "delete tracker", "delete c", "delete a"}},
      {"tracker on the removed tail", 0, {"delete d", "delete c", "delete tracker", "delete a"}},
      {"tracker without annotation", -1, {"delete d", "delete c", "delete a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    CUAODoc doc;
    std::vector<CUAO*> made = {new ProbeRir(log, "a", true), new ProbeRir(log, "b"), new ProbeRir(log, "c", true),
                               new ProbeRir(log, "d", true)};
    for (CUAO* annotation : made) doc.AddRir(annotation);
    auto* tracker = new ProbeTracker(log, c.trackedIndex >= 0 ? made[c.trackedIndex] : nullptr);
    doc.SetRirTracker(tracker);
    doc.bModified = 0;

    doc.RemoveEmptyRIR();

    EXPECT_EQ(Order(doc.lstRir, made), (std::vector<int>{1}));
    EXPECT_EQ(log, c.expected);
    // Read from the log, so that a deleted tracker is expected as null and a living one as the
    // same pointer.
    const bool trackerDeleted = std::find(log.begin(), log.end(), "delete tracker") != log.end();
    EXPECT_EQ(doc.pRirTracker, trackerDeleted ? nullptr : tracker);
    EXPECT_EQ(doc.bModified, 0);
    doc.DeleteRirContent();
  }
}

TEST(CUAODocTest, EveryDeletingPathForgetsThePropertyTarget) {
  struct Path {
    const char* name;
    std::function<void(CUAODoc&)> run;
  };
  const Path paths[] = {
      {"DeleteRirContent", [](CUAODoc& doc) { doc.DeleteRirContent(); }},
      {"DeleteListContent", [](CUAODoc& doc) { doc.DeleteListContent(doc.lstRir); }},
      {"RemoveEmptyRIR", [](CUAODoc& doc) { doc.RemoveEmptyRIR(); }},
      {"DeleteTopRir", [](CUAODoc& doc) { doc.DeleteTopRir(); }},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    Log log;
    CUAODoc doc;
    // Empty so that RemoveEmptyRIR takes it; a tracker is set as well because DeleteTopRir does
    // nothing without one.
    auto* target = new ProbeRir(log, "target", true);
    doc.AddRir(target);
    doc.SetRirTracker(new ProbeTracker(log, nullptr));
    doc.pPropertyRir = target;
    path.run(doc);
    EXPECT_EQ(doc.pPropertyRir, nullptr);
  }
}

// The pointer is cleared only when its annotation is deleted. A prototype on the stack is not in
// lstRir, so it survives both the removal of a and the clearing of the list.
TEST(CUAODocTest, PropertyTargetOutsideTheListStays) {
  Log log;
  CUAODoc doc;
  ProbeRir prototype(log, "prototype");
  doc.AddRir(new ProbeRir(log, "a", true));
  doc.pPropertyRir = &prototype;
  doc.RemoveEmptyRIR();
  doc.DeleteRirContent();
  EXPECT_EQ(doc.pPropertyRir, &prototype);
}

// In the row false, true, true, t2 answers first and t1 is not asked although it would match too.
// An empty list returns 0 without a visit.
TEST(CUAOListTest, FindVisitsFromTheTailAndStopsAtTheFirstMatch) {
  // finds[i] answers for the i-th annotation added at the tail, so index 0 is the head.
  const struct {
    std::vector<bool> finds;
    int expected;
    Log visited;
  } table[] = {
      {{}, 0, {}},
      {{false, false, false}, 0, {"find t2", "find t1", "find t0"}},
      {{true, false, false}, 1, {"find t2", "find t1", "find t0"}},
      {{false, true, true}, 1, {"find t2"}},
      {{false, true, false}, 1, {"find t2", "find t1"}},
  };
  for (const auto& row : table) {
    Log log;
    CUAOList list;
    for (size_t i = 0; i < row.finds.size(); ++i)
      list.AddTail(new ProbeRir(log, "t" + std::to_string(i), false, row.finds[i]));
    EXPECT_EQ(list.Find("text", 1), row.expected);
    EXPECT_EQ(log, row.visited);
  }
}

// DeleteContents deletes from the head and leaves the list usable; c, added afterwards, is deleted
// by the destructor. The list reports CObList's run-time class, so a class check cannot tell the
// two apart.
TEST(CUAOListTest, OwnsItsAnnotationsAndHasCObListsClass) {
  Log log;
  {
    CUAOList list;
    EXPECT_EQ(list.GetRuntimeClass(), RUNTIME_CLASS(CObList));
    list.AddTail(new ProbeRir(log, "a"));
    list.AddTail(new ProbeRir(log, "b"));
    list.DeleteContents();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(log, (Log{"delete a", "delete b"}));
    list.AddTail(new ProbeRir(log, "c"));
  }
  EXPECT_EQ(log, (Log{"delete a", "delete b", "delete c"}));
}

}  // namespace
