#include "annotations/base.h"
#include "document/doc.h"
#include "document/list.h"
#include "document/list_block.h"
#include "platform/afx/file.h"

using uao::document::Absorbing;
using uao::document::ReadBlob;
using uao::document::WriteBlob;

void CUAODoc::RirToMem(CUAO* p, void** ppMem) {
  CObList single(10);
  // Without room for the list node the block holds an empty list, as after any failed write.
  if (p != nullptr) Absorbing([&] { single.AddTail(p); });
  *ppMem = WriteBlob(single);
  single.RemoveAll();
}

void CUAODoc::MemToRir(void* hMem, CObList* list) {
  if (list != nullptr) ReadBlob(hMem, *list);
}

CUAO* CUAODoc::MemToRir(void* hMem) {
  CUAOList read;
  ReadBlob(hMem, read);
  return read.IsEmpty() ? nullptr : static_cast<CUAO*>(read.RemoveHead());
}

int CUAODoc::AddRir(void* hMem) {
  CUAOList read;
  ReadBlob(hMem, read);
  int added = 0;
  // From the tail, so the block's first annotation ends at the head. An annotation leaves
  // the temporary list only once the document holds it; the rest are deleted with it.
  Absorbing([&] {
    while (!read.IsEmpty()) {
      AddRir(static_cast<CUAO*>(read.GetTail()));
      read.RemoveTail();
      ++added;
    }
  });
  return added;
}

void CUAODoc::FreeMem(void* hMem) {
  CSharedFile file;
  file.SetHandle(static_cast<HGLOBAL>(hMem));
  file.Close();
}
