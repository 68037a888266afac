#include "platform/afx/archive.h"
#include "platform/afx/oblist.h"

void CObList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
    for (POSITION position = GetHeadPosition(); position != nullptr;) ar << GetNext(position);
    return;
  }
  // Each element joins the list as soon as it is complete, so a failure part-way keeps
  // the elements before it.
  for (DWORD_PTR count = ar.ReadCount(); count > 0; --count) {
    CObject* element = nullptr;
    ar >> element;
    AddTail(element);
  }
}
