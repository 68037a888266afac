// CUAOList: a list of annotations that owns them, with search, file and memory block reading.
//
// It has no run-time class of its own: it reports CObList's and serialises as a CObList.
#pragma once

#include "platform/afx/oblist.h"

class CUAOList : public CObList {
 public:
  CUAOList();
  // Deletes the annotations still in the list.
  ~CUAOList() override;
  CUAOList(const CUAOList&) = delete;
  CUAOList& operator=(const CUAOList&) = delete;

  // 1 when an annotation, visited from the tail (oldest) to the head, finds the text, else 0.
  int Find(const char* text, int bMatchCase);
  // Removes and deletes every annotation, from the head on.
  void DeleteContents();

  // Appends the complete annotations of the file's list block; a file that cannot be opened
  // raises its CFileException, every later failure is absorbed.
  void FileToList(const char* fileName);
  // Writes the list, head first, into a new global memory block the caller owns. When the
  // writing fails the block holds an empty list, or *ppMem is null when not even that fits.
  void ListToMem(void** ppMem);
  // Appends the complete annotations of the block; the block stays the caller's.
  void MemToList(void* hMem);
};
