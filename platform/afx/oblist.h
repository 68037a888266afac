// CObList: a doubly linked list of CObject pointers. The list never owns the objects.
//
// Nodes are allocated in blocks of nBlockSize and reused through a free list; when the list
// becomes empty its blocks are released. A POSITION names a node and stays valid until that
// node is removed.
//
// Calling GetHead, GetTail, RemoveHead or RemoveTail on an empty list is the caller's error:
// it asserts in debug builds; otherwise the pointer read is null, and a reference returned
// names a scratch slot of the list that holds null.
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/object.h"
#include "platform/win/types.h"

struct __POSITION {};
using POSITION = __POSITION*;

class CObList : public CObject {
  DECLARE_SERIAL(CObList)

 public:
  explicit CObList(int nBlockSize = 10);
  CObList(const CObList&) = delete;
  CObList& operator=(const CObList&) = delete;
  ~CObList() override;

  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0 ? TRUE : FALSE; }

  CObject*& GetHead();
  CObject* GetHead() const;
  CObject*& GetTail();
  CObject* GetTail() const;

  CObject* RemoveHead();
  CObject* RemoveTail();

  POSITION AddHead(CObject* newElement);
  POSITION AddTail(CObject* newElement);
  // The elements of the other list, in their order, before the head or after the tail.
  void AddHead(CObList* pNewList);
  void AddTail(CObList* pNewList);

  void RemoveAll();

  POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
  POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }
  // The element at rPosition; rPosition moves to the next (previous) node, null at the end.
  CObject*& GetNext(POSITION& rPosition);
  CObject* GetNext(POSITION& rPosition) const;
  CObject*& GetPrev(POSITION& rPosition);
  CObject* GetPrev(POSITION& rPosition) const;

  CObject*& GetAt(POSITION position);
  CObject* GetAt(POSITION position) const;
  void SetAt(POSITION pos, CObject* newElement);
  void RemoveAt(POSITION position);

  // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
  POSITION InsertBefore(POSITION position, CObject* newElement);
  POSITION InsertAfter(POSITION position, CObject* newElement);

  // The first node holding searchValue after startAfter (from the head when null), or null.
  POSITION Find(CObject* searchValue, POSITION startAfter = nullptr) const;
  // The node at that zero-based index, or null when out of range.
  POSITION FindIndex(int nIndex) const;

  void Serialize(CArchive& ar) override;

 private:
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    CObject* data;
  };

  static POSITION ToPosition(CNode* node) { return reinterpret_cast<POSITION>(node); }
  static CNode* ToNode(POSITION position) { return reinterpret_cast<CNode*>(position); }

  CNode* NewNode(CNode* pPrev, CNode* pNext);
  void FreeNode(CNode* node);
  CObject*& EmptySlot();

  CNode* m_pNodeHead = nullptr;
  CNode* m_pNodeTail = nullptr;
  int m_nCount = 0;
  CNode* m_pNodeFree = nullptr;
  int m_nBlockSize;
  std::vector<std::unique_ptr<CNode[]>> m_blocks;
  CObject* m_pEmptySlot = nullptr;
};
