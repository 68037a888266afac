// The list block shared by the annotation file and the memory blocks: a count, then one entry
// per annotation, head first, each a class tag and the annotation's record.
#pragma once

#include <new>

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/oblist.h"

namespace uao::document {

class FileReader;

// Writes the list with the archive's class tags and back-references to classes.
void WriteListBlock(CArchive& ar, const CObList& list);

// Appends each annotation at the tail of the list as soon as its record is complete, so when
// an exception leaves this function the list holds exactly the whole annotations before the
// failure. Raises CArchiveException::badClass for a class outside the annotation family, a
// null entry or a reference to an object read before, and badSchema for a family class with
// another schema.
void ReadListBlock(CArchive& ar, CObList& list);
// The same through a reader that goes on to read more (the tail of a file).
void ReadListBlock(FileReader& reader, CObList& list);

// Runs `work` and turns exhausted memory into the class library's memory exception.
template <typename Work>
void RaisingMemoryException(Work&& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

// Runs `work` and absorbs the class library's exceptions and exhausted memory; true when
// nothing was raised.
template <typename Work>
bool Absorbing(Work&& work) {
  try {
    work();
    return true;
  } catch (const CException&) {
  } catch (const std::bad_alloc&) {
  }
  return false;
}

// Appends the complete annotations of the file's list block to the list, absorbing every
// failure after the open. FALSE when the file cannot be opened, with the cause in *error.
BOOL ReadListFile(const char* fileName, CObList& list, CFileException* error);

// Reads the list block of the memory block into the list, absorbing every failure; the
// block is never freed or kept.
void ReadBlob(void* hMem, CObList& list);
// A new block holding the list block of `list` (see CUAOList::ListToMem).
void* WriteBlob(const CObList& list);

}  // namespace uao::document
