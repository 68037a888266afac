// Reads counts, strings and objects from arbitrary bytes through CArchive over a CMemFile.
// Each step starts with an operation byte taken from the stream itself:
//   op % 4 == 0: a count, then up to 64 objects (the shape of a list)
//   op % 4 == 1: an archive string
//   op % 4 == 2: one object
//   op % 4 == 3: a raw Read of op / 16 bytes, which may come up short
// Only the class library's exceptions are expected; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

namespace {

class CFuzzItem;

// Every item alive, so that objects a failed read left behind can be freed without knowing
// who points at whom.
std::unordered_set<CFuzzItem*>& LiveItems() {
  static std::unordered_set<CFuzzItem*> items;
  return items;
}

int g_depth = 0;

class CFuzzItem : public CObject {
  DECLARE_SERIAL(CFuzzItem)

 public:
  CFuzzItem() { LiveItems().insert(this); }
  ~CFuzzItem() override { LiveItems().erase(this); }
  CFuzzItem(const CFuzzItem&) = delete;
  CFuzzItem& operator=(const CFuzzItem&) = delete;

  void Serialize(CArchive& ar) override {
    schema = ar.GetObjectSchema();
    BYTE hasChild = 0;
    ar >> value >> label >> hasChild;
    // Nesting is bounded by the test class, as it would be by any real record.
    if ((hasChild & 1) != 0 && g_depth < 32) {
      ++g_depth;
      struct Leave {
        ~Leave() { --g_depth; }
      } leave;
      ar >> child;
    }
  }

  UINT schema = 0;
  int value = 0;
  CString label;
  CFuzzItem* child = nullptr;
};

IMPLEMENT_SERIAL(CFuzzItem, CObject, 1)

void ReadSteps(CArchive& ar) {
  for (int step = 0; step < 256; ++step) {
    BYTE op = 0;
    ar >> op;
    switch (op % 4) {
      case 0: {
        DWORD_PTR count = ar.ReadCount();
        for (DWORD_PTR i = 0; i < count && i < 64; ++i) ar.ReadObject(RUNTIME_CLASS(CFuzzItem));
        break;
      }
      case 1: {
        CString text;
        ar >> text;
        break;
      }
      case 2:
        ar.ReadObject(RUNTIME_CLASS(CFuzzItem));
        break;
      default: {
        BYTE buffer[16];
        ar.Read(buffer, op / 16);
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  // The memory file only reads the bytes; it never writes into a fixed buffer it was given.
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    CArchive ar(&file, CArchive::load);
    ReadSteps(ar);
  } catch (const CException&) {
  }
  g_depth = 0;
  while (!LiveItems().empty()) delete *LiveItems().begin();
  return 0;
}
