/*
 * Keeps a doubly linked chain of live nodes and a singly linked chain of spare ones, both carved
 * from the same blocks. Insertions end in InsertBefore or InsertAfter, which take a node from
 * NewNode; single removals go through RemoveAt to FreeNode. When the count falls to zero,
 * RemoveAll drops the blocks, so no POSITION outlives the last element.
 */
#include "platform/afx/oblist.h"

#include "platform/afx/exceptions.h"

#include <cassert>

#include "platform/afx/archive.h"

// Schema 0 differs from kNonSerialSchema, so IsSerializable gives TRUE for a CObList.
IMPLEMENT_SERIAL(CObList, CObject, 0)

CObList::CObList(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 1) { assert(nBlockSize > 0); }

CObList::~CObList() { RemoveAll(); }

CObject*& CObList::EmptySlot() {
  assert(!"CObList: no element on an empty list");
  // Cleared on each call, because an earlier caller may have stored a pointer through the returned
  // reference.
  m_pEmptySlot = nullptr;
  return m_pEmptySlot;
}

CObList::CNode* CObList::NewNode(CNode* pPrev, CNode* pNext) {
  if (m_pNodeFree == nullptr) {
    // The block is kept before any node is chained, so running out of memory leaves the
    // list as it was.
    try {
      m_blocks.push_back(std::make_unique<CNode[]>(static_cast<size_t>(m_nBlockSize)));
    } catch (const std::bad_alloc&) {
      AfxThrowMemoryException();
    }
    CNode* block = m_blocks.back().get();
    // Chained from the end so that the block's nodes are handed out in address order.
    for (int i = m_nBlockSize - 1; i >= 0; --i) {
      // With a block size of 10 the loop runs from node 9, which links to null, down to node 0,
      // which is handed out first.
      block[i].pNext = m_pNodeFree;
      m_pNodeFree = &block[i];
    }
  }
  CNode* node = m_pNodeFree;
  // Spare nodes are chained through the same pNext field that the next statement overwrites, so
  // the link is read first.
  m_pNodeFree = node->pNext;
  *node = {pNext, pPrev, nullptr};
  ++m_nCount;
  return node;
}

void CObList::FreeNode(CNode* node) {
  node->pNext = m_pNodeFree;
  m_pNodeFree = node;
  // Emptying the list frees the block that holds this node, so a caller must not touch the node
  // afterwards.
  if (--m_nCount == 0) RemoveAll();
}

void CObList::RemoveAll() {
  // The spare chain is reset too: its nodes live in the blocks being freed, and a null m_pNodeFree
  // makes NewNode allocate afresh.
  m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
  m_nCount = 0;
  m_blocks.clear();
}

CObject*& CObList::GetHead() { return m_pNodeHead != nullptr ? m_pNodeHead->data : EmptySlot(); }

CObject* CObList::GetHead() const {
  assert(m_pNodeHead != nullptr);
  return m_pNodeHead != nullptr ? m_pNodeHead->data : nullptr;
}

CObject*& CObList::GetTail() { return m_pNodeTail != nullptr ? m_pNodeTail->data : EmptySlot(); }

CObject* CObList::GetTail() const {
  assert(m_pNodeTail != nullptr);
  return m_pNodeTail != nullptr ? m_pNodeTail->data : nullptr;
}

CObject* CObList::RemoveHead() {
  if (m_pNodeHead == nullptr) return EmptySlot();
  // Read before RemoveAt, which frees the node's memory when this is the last element.
  CObject* data = m_pNodeHead->data;
  RemoveAt(GetHeadPosition());
  return data;
}

CObject* CObList::RemoveTail() {
  if (m_pNodeTail == nullptr) return EmptySlot();
  CObject* data = m_pNodeTail->data;
  RemoveAt(GetTailPosition());
  return data;
}

// On an empty list the position is null and so is the head, so the new node becomes both head and
// tail.
POSITION CObList::AddHead(CObject* newElement) { return InsertBefore(GetHeadPosition(), newElement); }

POSITION CObList::AddTail(CObject* newElement) { return InsertAfter(GetTailPosition(), newElement); }

void CObList::AddHead(CObList* pNewList) {
  // Counted first, so that adding a list to itself ends.
  POSITION pos = pNewList->GetTailPosition();
  // Walks the source backwards because each AddHead goes in front of the last: for A, B it adds B,
  // then A, giving A, B.
  for (int n = pNewList->GetCount(); n > 0; --n) AddHead(pNewList->GetPrev(pos));
}

void CObList::AddTail(CObList* pNewList) {
  POSITION pos = pNewList->GetHeadPosition();
  for (int n = pNewList->GetCount(); n > 0; --n) AddTail(pNewList->GetNext(pos));
}

// The position must not be null. It has moved on by the time the element is returned, so a caller
// that saved the old POSITION may remove that node and continue.
CObject*& CObList::GetNext(POSITION& rPosition) {
  CNode* node = ToNode(rPosition);
  rPosition = ToPosition(node->pNext);
  return node->data;
}

CObject* CObList::GetNext(POSITION& rPosition) const {
  const CNode* node = ToNode(rPosition);
  rPosition = ToPosition(node->pNext);
  return node->data;
}

CObject*& CObList::GetPrev(POSITION& rPosition) {
  CNode* node = ToNode(rPosition);
  rPosition = ToPosition(node->pPrev);
  return node->data;
}

CObject* CObList::GetPrev(POSITION& rPosition) const {
  const CNode* node = ToNode(rPosition);
  rPosition = ToPosition(node->pPrev);
  return node->data;
}

CObject*& CObList::GetAt(POSITION position) { return ToNode(position)->data; }

CObject* CObList::GetAt(POSITION position) const { return ToNode(position)->data; }

void CObList::SetAt(POSITION pos, CObject* newElement) { ToNode(pos)->data = newElement; }

// A missing neighbour means the node is at that end, so the head or tail pointer is patched
// instead. Removing the sole node sets both to null.
void CObList::RemoveAt(POSITION position) {
  CNode* node = ToNode(position);
  assert(node != nullptr);
  (node->pPrev != nullptr ? node->pPrev->pNext : m_pNodeHead) = node->pNext;
  (node->pNext != nullptr ? node->pNext->pPrev : m_pNodeTail) = node->pPrev;
  FreeNode(node);
}

POSITION CObList::InsertBefore(POSITION position, CObject* newElement) {
  CNode* next = ToNode(position);
  if (next == nullptr) next = m_pNodeHead;
  CNode* prev = next != nullptr ? next->pPrev : nullptr;
  // NewNode can throw, so it runs before any link changes and a failed insertion leaves the chain
  // intact.
  CNode* node = NewNode(prev, next);
  node->data = newElement;
  (prev != nullptr ? prev->pNext : m_pNodeHead) = node;
  (next != nullptr ? next->pPrev : m_pNodeTail) = node;
  return ToPosition(node);
}

POSITION CObList::InsertAfter(POSITION position, CObject* newElement) {
  CNode* prev = ToNode(position);
  if (prev == nullptr) prev = m_pNodeTail;
  CNode* next = prev != nullptr ? prev->pNext : nullptr;
  CNode* node = NewNode(prev, next);
  node->data = newElement;
  (prev != nullptr ? prev->pNext : m_pNodeHead) = node;
  (next != nullptr ? next->pPrev : m_pNodeTail) = node;
  return ToPosition(node);
}

POSITION CObList::Find(CObject* searchValue, POSITION startAfter) const {
  // Starting after the given node lets a caller pass the last result back in to step through
  // duplicates.
  const CNode* node = startAfter != nullptr ? ToNode(startAfter)->pNext : m_pNodeHead;
  for (; node != nullptr; node = node->pNext) {
    if (node->data == searchValue) return ToPosition(const_cast<CNode*>(node));
  }
  return nullptr;
}

POSITION CObList::FindIndex(int nIndex) const {
  // The range check keeps the walk below from running past the tail; index 2 follows two links
  // from the head.
  if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
  CNode* node = m_pNodeHead;
  while (nIndex-- > 0) node = node->pNext;
  return ToPosition(node);
}
