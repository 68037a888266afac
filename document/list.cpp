/*
 * Keeps a list that deletes its annotations when it is destroyed. File and memory block work goes
 * to the list block functions, which append to what the list already holds.
 */
#include "document/list.h"

#include "annotations/base.h"
#include "document/list_block.h"
#include "platform/afx/exceptions.h"

CUAOList::CUAOList() : CObList(10) {}

CUAOList::~CUAOList() { DeleteContents(); }

int CUAOList::Find(const char* text, int bMatchCase) {
  POSITION position = GetTailPosition();
  while (position != nullptr) {
    // The cast is unchecked, so the list must hold nothing but CUAO objects.
    auto* annotation = static_cast<CUAO*>(GetPrev(position));
    if (annotation->Find(text, bMatchCase) != 0) return 1;
  }
  return 0;
}

void CUAOList::DeleteContents() {
  while (!IsEmpty()) delete RemoveHead();
}

void CUAOList::FileToList(const char* fileName) {
  CFileException error;
  if (!uao::document::ReadListFile(fileName, *this, &error)) {
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
  }
}

void CUAOList::ListToMem(void** ppMem) { *ppMem = uao::document::WriteBlob(*this); }

void CUAOList::MemToList(void* hMem) { uao::document::ReadBlob(hMem, *this); }
