/*
 * Copies bytes into a new global memory block and back out, leaving the block unlocked after each
 * call.
 */
#include "tests/document/bytes.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/win/global_memory.h"

namespace uao::document::testing {

HGLOBAL BlockOf(const Bytes& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
  if (block == nullptr) throw std::bad_alloc();
  // An empty block has no memory to lock or copy into.
  if (!bytes.empty()) {
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  return block;
}

Bytes BytesOf(HGLOBAL block, size_t count) {
  // Asking for more than the block holds returns a shorter result, so a comparison fails instead
  // of reading past the end.
  const size_t size = std::min<size_t>(GlobalSize(block), count);
  Bytes out(size);
  if (size != 0) {
    std::memcpy(out.data(), GlobalLock(block), size);
    GlobalUnlock(block);
  }
  return out;
}

}  // namespace uao::document::testing
