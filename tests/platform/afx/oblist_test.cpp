/*
 * Checks the linked list of object pointers: adding, inserting, removing and finding, node reuse,
 * and joining a list with another or with itself. Items carry numbers, so an expected order can be
 * written as a list of ids. Most tests change the list and then let ExpectOrder walk it from both
 * ends and compare the count.
 */
#include "platform/afx/oblist.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The list stores only pointers to these; the fixture owns the items, and one item may be in a
// list several times.
class CItem : public CObject {
 public:
  explicit CItem(int itemId) : id(itemId) {}
  int id;
};

std::vector<int> Forward(const CObList& list) {
  std::vector<int> ids;
  // GetNext returns the element at pos and moves pos on, to null after the tail. An empty list
  // starts with null, so the loop does not run.
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    ids.push_back(static_cast<CItem*>(list.GetNext(pos))->id);
  return ids;
}

std::vector<int> Backward(const CObList& list) {
  std::vector<int> ids;
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
    ids.push_back(static_cast<CItem*>(list.GetPrev(pos))->id);
  return ids;
}

// Both directions must agree, so a broken back link shows as well as a broken forward one.
void ExpectOrder(const CObList& list, std::vector<int> ids) {
  EXPECT_EQ(Forward(list), ids);
  std::vector<int> reversed(ids.rbegin(), ids.rend());
  EXPECT_EQ(Backward(list), reversed);
  EXPECT_EQ(list.GetCount(), static_cast<int>(ids.size()));
}

class CObListTest : public testing::Test {
 protected:
  // Declared before the list, so the items are destroyed after it.
  CItem a{1}, b{2}, c{3}, d{4};
  // Nodes are allocated in blocks of two, so the third element already needs a second block.
  CObList list{2};
};

TEST_F(CObListTest, AddsAtBothEndsAndRemovesThem) {
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  list.AddTail(&b);
  list.AddHead(&a);
  list.AddTail(&c);
  ExpectOrder(list, {1, 2, 3});
  EXPECT_EQ(list.GetHead(), &a);
  EXPECT_EQ(list.GetTail(), &c);
  list.GetHead() = &d;  // the reference names the slot
  EXPECT_EQ(list.GetHead(), &d);
  EXPECT_EQ(list.RemoveHead(), &d);
  EXPECT_EQ(list.RemoveTail(), &c);
  ExpectOrder(list, {2});
  EXPECT_EQ(list.RemoveTail(), &b);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST_F(CObListTest, InsertsAndRemovesAtPositions) {
  POSITION pb = list.AddTail(&b);
  // The position of b stays valid while neighbours are added, so it is used again below.
  list.InsertBefore(pb, &a);
  POSITION pd = list.InsertAfter(pb, &d);
  list.InsertBefore(pd, &c);
  ExpectOrder(list, {1, 2, 3, 4});
  list.InsertBefore(nullptr, &d);  // at the head
  list.InsertAfter(nullptr, &a);   // at the tail
  ExpectOrder(list, {4, 1, 2, 3, 4, 1});

  // The head goes first, leaving 1, 2, 3, 4, 1. Index 2 is then 3, and removing it and the tail
  // leaves 1, 2, 4.
  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.FindIndex(2));
  list.RemoveAt(list.GetTailPosition());
  ExpectOrder(list, {1, 2, 4});
  list.SetAt(list.FindIndex(1), &c);
  EXPECT_EQ(list.GetAt(list.FindIndex(1)), &c);
  ExpectOrder(list, {1, 3, 4});
}

TEST_F(CObListTest, FindsByValueAndIndex) {
  list.AddTail(&a);
  POSITION firstB = list.AddTail(&b);
  list.AddTail(&c);
  POSITION secondB = list.AddTail(&b);
  EXPECT_EQ(list.Find(&b), firstB);
  // The search begins after the given position; starting at it would find firstB again.
  EXPECT_EQ(list.Find(&b, firstB), secondB);
  EXPECT_EQ(list.Find(&b, secondB), nullptr);
  EXPECT_EQ(list.Find(&d), nullptr);
  EXPECT_EQ(list.FindIndex(0), list.GetHeadPosition());
  EXPECT_EQ(list.FindIndex(3), secondB);
  EXPECT_EQ(list.FindIndex(4), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST_F(CObListTest, ReusesFreedNodes) {
  list.AddTail(&a);
  POSITION pb = list.AddTail(&b);
  list.AddTail(&c);  // starts a second block of two
  list.RemoveAt(pb);
  // The node just freed is handed out first, so pb is a live position again, now at the head and
  // holding d. A position kept after RemoveAt can thus come to name another element.
  EXPECT_EQ(list.AddHead(&d), pb);
  ExpectOrder(list, {4, 1, 3});
  // Emptying gives the blocks back; the list works as new afterwards.
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  list.AddTail(&a);
  ExpectOrder(list, {1});
}

TEST_F(CObListTest, AppendsWholeListsIncludingItself) {
  CObList other;
  other.AddTail(&c);
  other.AddTail(&d);
  list.AddTail(&a);
  list.AddTail(&b);
  // The other list goes in front as a whole and keeps its order, 3 before 4, and is itself left
  // unchanged.
  list.AddHead(&other);
  ExpectOrder(list, {3, 4, 1, 2});
  list.AddTail(&other);
  ExpectOrder(list, {3, 4, 1, 2, 3, 4});
  ExpectOrder(other, {3, 4});
  // Only the elements present at the start may be copied; a walk that followed the growing tail
  // would never end. Two become four here, and eight below.
  other.AddTail(&other);
  ExpectOrder(other, {3, 4, 3, 4});
  other.AddHead(&other);
  ExpectOrder(other, {3, 4, 3, 4, 3, 4, 3, 4});
}

TEST_F(CObListTest, RemovingFromAnEmptyListIsACallerError) {
  // In debug builds the call has to stop the program with this text.
  EXPECT_DEBUG_DEATH(list.RemoveHead(), "empty list");
  EXPECT_DEBUG_DEATH(list.GetTail(), "empty list");
}

TEST(CObList, HasTheSerialRunTimeClass) {
  const CObList list;
  EXPECT_STREQ(list.GetRuntimeClass()->m_lpszClassName, "CObList");
  EXPECT_TRUE(list.IsSerializable());
  EXPECT_EQ(CRuntimeClass::FromName("CObList"), RUNTIME_CLASS(CObList));
}

}  // namespace
