#include "document/list.h"

#include "annotations/base.h"

CUAOList::CUAOList() : CObList(10) {}

CUAOList::~CUAOList() { DeleteContents(); }

int CUAOList::Find(const char* text, int bMatchCase) {
  POSITION position = GetTailPosition();
  while (position != nullptr) {
    auto* annotation = static_cast<CUAO*>(GetPrev(position));
    if (annotation->Find(text, bMatchCase) != 0) return 1;
  }
  return 0;
}

void CUAOList::DeleteContents() {
  while (!IsEmpty()) delete RemoveHead();
}
