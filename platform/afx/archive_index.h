// The table of a storing CArchive: the index of every class and object written, by address.
//
// One lookup per object written and one per class tag. Objects made one after another lie at
// rising addresses, so the table keeps a run of entries in rising address order, entered in
// write order: an address above the run's last is new and is appended, which touches only the
// run's end and stays in the cache however many objects are written. An address inside the
// run is found by binary search. Addresses that break the order go into an open-addressing
// table with linear probing, at most two thirds full, which allocates only when it doubles.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "platform/afx/exceptions.h"
#include "platform/win/types.h"

namespace uao::afx {

class ArchiveIndex {
 public:
  ArchiveIndex() = default;
  ~ArchiveIndex() { std::free(run_); }
  ArchiveIndex(const ArchiveIndex&) = delete;
  ArchiveIndex& operator=(const ArchiveIndex&) = delete;

  // The index entered for `key`, or 0 (no class or object has index 0).
  DWORD Find(const void* key) const {
    if (key == nullptr) return nullIndex_;
    if (runCount_ > 0 && !Above(key)) {
      const Slot* begin = run_;
      const Slot* end = run_ + runCount_;
      const Slot* at = std::lower_bound(begin, end, key, [](const Slot& s, const void* k) { return Before(s.key, k); });
      if (at != end && at->key == key) return at->index;
    }
    return spread_.empty() ? 0 : FindSpread(key);
  }

  // Enters `key` with `index` (not 0) unless it is there already; returns whether it was new.
  bool Insert(const void* key, DWORD index) {
    if (key == nullptr) {
      if (nullIndex_ != 0) return false;
      nullIndex_ = index;
      return true;
    }
    if (runCount_ == 0 || Above(key)) {
      if (!spread_.empty() && FindSpread(key) != 0) return false;
      if (runCount_ == runCapacity_) GrowRun(runCount_ + 1);
      run_[runCount_++] = Slot{key, index};
      return true;
    }
    if (Find(key) != 0) return false;
    InsertSpread(key, index);
    return true;
  }

  // Makes room for `entries` addresses without growing again, as long as they come in order.
  void Reserve(size_t entries) {
    if (entries > runCapacity_) GrowRun(entries);
  }

 private:
  struct Slot {
    const void* key;
    DWORD index;
  };

  static bool Before(const void* a, const void* b) { return std::less<const void*>()(a, b); }
  bool Above(const void* key) const { return Before(run_[runCount_ - 1].key, key); }

  // Doubles the run (or more, to `entries`); realloc moves large blocks without copying.
  void GrowRun(size_t entries) {
    const size_t capacity = std::max({entries, runCapacity_ * 2, size_t{64}});
    void* grown = std::realloc(run_, capacity * sizeof(Slot));
    if (grown == nullptr) AfxThrowMemoryException();
    run_ = static_cast<Slot*>(grown);
    runCapacity_ = capacity;
  }

  // Fibonacci hashing: the top bits of the product depend on every bit of the address, so
  // objects laid out at any regular stride spread over the whole table.
  size_t SlotOf(const void* key) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  DWORD FindSpread(const void* key) const {
    for (size_t i = SlotOf(key);; i = (i + 1) & mask_) {
      const Slot& slot = spread_[i];
      if (slot.key == key) return slot.index;
      if (slot.key == nullptr) return 0;
    }
  }

  void InsertSpread(const void* key, DWORD index) {
    if ((spreadCount_ + 1) * 3 > spread_.size() * 2) GrowSpread(spreadCount_ + 1);
    size_t i = SlotOf(key);
    while (spread_[i].key != nullptr) i = (i + 1) & mask_;
    spread_[i] = Slot{key, index};
    ++spreadCount_;
  }

  // Rebuilds the table at the smallest power of two that holds `entries` at two thirds load.
  void GrowSpread(size_t entries) {
    size_t size = std::bit_ceil(std::max<size_t>(entries * 3 / 2 + 1, 64));
    std::vector<Slot> old;
    try {
      old = std::exchange(spread_, std::vector<Slot>(size, Slot{nullptr, 0}));
    } catch (const std::bad_alloc&) {
      AfxThrowMemoryException();
    }
    mask_ = size - 1;
    shift_ = 64 - std::countr_zero(size);
    spreadCount_ = 0;
    for (const Slot& slot : old) {
      if (slot.key != nullptr) InsertSpread(slot.key, slot.index);
    }
  }

  Slot* run_ = nullptr;
  size_t runCount_ = 0;
  size_t runCapacity_ = 0;
  std::vector<Slot> spread_;
  size_t spreadCount_ = 0;
  size_t mask_ = 0;
  int shift_ = 64;
  DWORD nullIndex_ = 0;
};

}  // namespace uao::afx
