// The record an object's Serialize writes, as bytes: for tests and fuzzers that compare what
// was stored.
#pragma once

#include <vector>

#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/afx/object.h"
#include "platform/win/types.h"

namespace uao::testing {

// No class tag: only what Serialize itself writes.
inline std::vector<BYTE> Store(CObject& object) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
  }
  std::vector<BYTE> out(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(out.data(), static_cast<UINT>(out.size()));
  return out;
}

}  // namespace uao::testing
