// Reads arbitrary bytes as a memory block of annotations (CUAOList::MemToList), searches what
// came out, writes it into a block of its own and reads that back.
// Reading never raises; the caller's block must come back unchanged, and a list read from a
// block the library wrote must hold as many annotations and store the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/doc.h"
#include "document/list.h"
#include "platform/win/global_memory.h"
#include "tests/support/store.h"

namespace {

using uao::testing::Store;

std::vector<BYTE> BytesOf(HGLOBAL block) {
  std::vector<BYTE> out(GlobalSize(block));
  if (!out.empty()) {
    std::memcpy(out.data(), GlobalLock(block), out.size());
    GlobalUnlock(block);
  }
  return out;
}

HGLOBAL BlockOf(const BYTE* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size);
  if (block != nullptr && size != 0) {
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
  }
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HGLOBAL block = BlockOf(data, size);
  if (block == nullptr) return 0;
  CUAOList list;
  list.MemToList(block);
  if (BytesOf(block) != std::vector<BYTE>(data, data + size)) std::abort();
  GlobalFree(block);
  list.Find("a", 1);
  list.Find("A", 0);

  void* blob = nullptr;
  list.ListToMem(&blob);
  if (blob == nullptr) return 0;
  CUAOList reread;
  reread.MemToList(blob);
  CUAODoc().FreeMem(blob);
  // The list block holds the same bytes as CObList stores, without the block's unspecified tail.
  if (reread.GetCount() != list.GetCount() || Store(reread) != Store(list)) std::abort();
  return 0;
}
