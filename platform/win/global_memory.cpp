#include "platform/win/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

// Larger requests are refused as exhaustion: nothing a page viewer holds comes near, and
// refusing early keeps a corrupt size read from a file away from the allocator.
constexpr SIZE_T kMaxBlockBytes = SIZE_T{1} << 36;

// GlobalFlags reports only these of the allocation flags; the lock count fills the low byte.
constexpr UINT kReportedFlags = GMEM_DISCARDABLE | GMEM_SHARE;

struct Block {
  UINT flags = 0;      // allocation flags, GMEM_MOVEABLE included
  SIZE_T size = 0;     // bytes the caller asked for
  unsigned locks = 0;  // lock count of a moveable block
  void* data = nullptr;
  bool discarded = false;  // a moveable block of no bytes has no memory at all

  bool IsMoveable() const { return (flags & GMEM_MOVEABLE) != 0; }
};

// Every live block is found through its handle and through its memory, so that a stale or
// foreign handle is answered as invalid instead of being dereferenced. A fixed block's
// handle is its memory; a moveable block's handle is its Block.
struct Registry {
  std::mutex mutex;
  std::unordered_map<const void*, Block*> byHandle;
  std::unordered_map<const void*, HGLOBAL> byData;
  unsigned failCountdown = 0;

  Block* Find(HGLOBAL handle) {
    auto it = byHandle.find(handle);
    return it == byHandle.end() ? nullptr : it->second;
  }

  // Counts one allocation for the test hook; true when this one must fail.
  bool FailThisAllocation() {
    if (failCountdown == 0) return false;
    return --failCountdown == 0;
  }
};

Registry& TheRegistry() {
  static Registry r;
  return r;
}

void* AllocateBytes(SIZE_T bytes, bool zero) {
  // One byte at least, so that a fixed block of no bytes still has an address of its own.
  SIZE_T n = bytes == 0 ? 1 : bytes;
  return zero ? std::calloc(n, 1) : std::malloc(n);
}

HGLOBAL HandleOf(Block* block) { return block->IsMoveable() ? static_cast<HGLOBAL>(block) : block->data; }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (r.FailThisAllocation() || bytes > kMaxBlockBytes) return nullptr;

  auto* block = new (std::nothrow) Block;
  if (block == nullptr) return nullptr;
  block->flags = flags & ~GMEM_MODIFY;
  block->size = bytes;
  if (block->IsMoveable() && bytes == 0) {
    block->discarded = true;
  } else {
    block->data = AllocateBytes(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (block->data == nullptr) {
      delete block;
      return nullptr;
    }
  }
  HGLOBAL handle = HandleOf(block);
  // A registry that cannot grow is out of memory like any other allocation: nothing is kept.
  try {
    r.byHandle[handle] = block;
    if (block->data != nullptr) r.byData[block->data] = handle;
  } catch (const std::bad_alloc&) {
    r.byHandle.erase(handle);
    std::free(block->data);
    delete block;
    return nullptr;
  }
  return handle;
}

namespace {

// Changes the flags only. A fixed block asked to become moveable gets a new handle.
HGLOBAL ModifyFlags(Registry& r, HGLOBAL handle, Block* block, UINT flags) {
  block->flags = (block->flags & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
  if ((flags & GMEM_MOVEABLE) && !block->IsMoveable()) {
    r.byHandle.erase(handle);
    block->flags |= GMEM_MOVEABLE;
    HGLOBAL moved = HandleOf(block);
    r.byHandle[moved] = block;
    r.byData[block->data] = moved;
    return moved;
  }
  return handle;
}

}  // namespace

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  Block* block = r.Find(handle);
  if (block == nullptr) return nullptr;
  if (flags & GMEM_MODIFY) return ModifyFlags(r, handle, block, flags);

  if (r.FailThisAllocation() || bytes > kMaxBlockBytes) return nullptr;
  const bool may_move = (flags & GMEM_MOVEABLE) != 0 || (block->IsMoveable() && block->locks == 0);

  if (block->IsMoveable() && bytes == 0 && (flags & GMEM_MOVEABLE)) {
    if (block->locks != 0) return nullptr;
    if (block->data != nullptr) r.byData.erase(block->data);
    std::free(block->data);
    block->data = nullptr;
    block->size = 0;
    block->discarded = true;
    return handle;
  }

  if (block->data != nullptr && bytes <= block->size) {
    // Shrinking never moves the memory, so it is allowed even where moving is not.
    block->size = bytes;
    return handle;
  }
  if (!may_move) return nullptr;

  const SIZE_T old_size = block->data == nullptr ? 0 : block->size;
  void* grown = std::realloc(block->data, bytes == 0 ? 1 : bytes);
  if (grown == nullptr) return nullptr;
  if (flags & GMEM_ZEROINIT) std::memset(static_cast<char*>(grown) + old_size, 0, bytes - old_size);

  if (block->data != nullptr) r.byData.erase(block->data);
  r.byHandle.erase(handle);
  block->data = grown;
  block->size = bytes;
  block->discarded = false;
  HGLOBAL result = HandleOf(block);
  r.byHandle[result] = block;
  r.byData[grown] = result;
  return result;
}

LPVOID GlobalLock(HGLOBAL handle) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  Block* block = r.Find(handle);
  if (block == nullptr || block->discarded) return nullptr;
  if (block->IsMoveable()) ++block->locks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  Block* block = r.Find(handle);
  if (block == nullptr || block->locks == 0) return FALSE;
  --block->locks;
  return block->locks != 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  Block* block = r.Find(handle);
  return block == nullptr || block->discarded ? 0 : block->size;
}

UINT GlobalFlags(HGLOBAL handle) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  Block* block = r.Find(handle);
  if (block == nullptr) return GMEM_INVALID_HANDLE;
  UINT result = (block->flags & kReportedFlags) | (block->locks > GMEM_LOCKCOUNT ? GMEM_LOCKCOUNT : block->locks);
  if (block->discarded) result |= GMEM_DISCARDED;
  return result;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  if (handle == nullptr) return nullptr;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  Block* block = r.Find(handle);
  if (block == nullptr) return handle;
  r.byHandle.erase(handle);
  if (block->data != nullptr) r.byData.erase(block->data);
  std::free(block->data);
  delete block;
  return nullptr;
}

HGLOBAL GlobalHandle(LPCVOID pointer) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.byData.find(pointer);
  return it == r.byData.end() ? nullptr : it->second;
}

namespace uao::win {

void FailGlobalAllocationAfter(unsigned n) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.failCountdown = n;
}

size_t LiveGlobalBlocks() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.byHandle.size();
}

}  // namespace uao::win
