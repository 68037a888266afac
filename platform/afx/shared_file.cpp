#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CSharedFile::CSharedFile(UINT allocFlags, UINT growBytes)
    : CMemFile(growBytes), m_nAllocFlags(allocFlags), m_hGlobalMemory(nullptr), m_bAllowGrow(TRUE) {}

// The base destructor would free through the base hooks, so the block goes here.
CSharedFile::~CSharedFile() { Close(); }

void CSharedFile::SetHandle(HGLOBAL block, BOOL allowGrow) {
  Close();
  m_hGlobalMemory = block;
  m_bAllowGrow = allowGrow;
  SIZE_T size = block != nullptr ? GlobalSize(block) : 0;
  m_lpBuffer = size != 0 ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (m_lpBuffer == nullptr) size = 0;
  m_nBufferSize = size;
  m_nFileSize = size;
  m_nPosition = 0;
  m_bAutoDelete = TRUE;
}

HGLOBAL CSharedFile::Detach() {
  HGLOBAL block = m_hGlobalMemory;
  if (block != nullptr && m_lpBuffer != nullptr) GlobalUnlock(block);
  m_hGlobalMemory = nullptr;
  CMemFile::Detach();
  return block;
}

void CSharedFile::Close() {
  // An empty block was never locked, so the base sees no buffer to free.
  if (m_lpBuffer == nullptr && m_hGlobalMemory != nullptr) {
    GlobalFree(m_hGlobalMemory);
    m_hGlobalMemory = nullptr;
  }
  CMemFile::Close();
}

BYTE* CSharedFile::Alloc(SIZE_T bytes) {
  HGLOBAL block = GlobalAlloc(m_nAllocFlags, bytes);
  if (block == nullptr) return nullptr;
  // An empty block taken with SetHandle is replaced by the new one.
  if (m_hGlobalMemory != nullptr) GlobalFree(m_hGlobalMemory);
  auto* memory = static_cast<BYTE*>(GlobalLock(block));
  if (memory == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  m_hGlobalMemory = block;
  return memory;
}

BYTE* CSharedFile::Realloc(BYTE*, SIZE_T bytes) {
  GlobalUnlock(m_hGlobalMemory);
  HGLOBAL grown = GlobalReAlloc(m_hGlobalMemory, bytes, GMEM_MOVEABLE);
  if (grown == nullptr) {
    // The old block is intact; lock it again so the file stays as it was.
    m_lpBuffer = static_cast<BYTE*>(GlobalLock(m_hGlobalMemory));
    return nullptr;
  }
  m_hGlobalMemory = grown;
  return static_cast<BYTE*>(GlobalLock(grown));
}

void CSharedFile::Free(BYTE*) {
  GlobalUnlock(m_hGlobalMemory);
  GlobalFree(m_hGlobalMemory);
  m_hGlobalMemory = nullptr;
}

void CSharedFile::GrowFile(SIZE_T newLength) {
  if (newLength > m_nBufferSize && !m_bAllowGrow) {
    AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
  }
  CMemFile::GrowFile(newLength);
}
