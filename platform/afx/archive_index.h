// The table of a storing CArchive: the index of every class and object written, by address.
//
// One lookup per object written and one per class tag. Objects made one after another lie at
// rising addresses, so the table keeps a run of entries in rising address order, entered in
// write order: an address above the run's last is new and is appended, which touches only the
// run's end and stays in the cache however many objects are written. An address inside the
// run is found by binary search. Addresses that break the order go into an open-addressing
// table with linear probing, at most two thirds full, which allocates only when it doubles.
//
// The run holds each address as its 32-bit distance from the run's first, and no index: the
// indices of a run rise by one from entry to entry except where other entries took indices in
// between, and only those steps are kept, beside the run. Four bytes an object keep the memory
// a large archive touches small; an address 4 GiB or more above the first goes to the table.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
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
    if (InRun(Address(key))) {
      const auto offset = static_cast<uint32_t>(Address(key) - base_);
      const uint32_t* begin = run_;
      const uint32_t* end = begin + runCount_;
      const uint32_t* at = std::lower_bound(begin, end, offset);
      if (at != end && *at == offset) return IndexAt(static_cast<size_t>(at - begin));
    }
    return spread_.empty() ? 0 : FindSpread(key);
  }

  // Whether `key` lies above every address entered, which makes it new without a search.
  bool IsAboveAll(const void* key) const { return Address(key) > newAbove_; }

  // Add for a key that IsAboveAll: the common case, an entry at the run's end whose index
  // follows the last, is done here.
  void AddAbove(const void* key, DWORD index) {
    const uintptr_t offset = Address(key) - base_;
    if (runCount_ < runCapacity_ && index == lastIndex_ + 1 && offset <= std::numeric_limits<uint32_t>::max()) {
      run_[runCount_++] = static_cast<uint32_t>(offset);
      lastIndex_ = index;
      newAbove_ = Address(key);
    } else {
      Add(key, index);
    }
  }

  // Enters `key` (not null), which Find did not find, with `index` (not 0).
  void Add(const void* key, DWORD index) {
    const uintptr_t address = Address(key);
    const bool extendsRun = runCount_ == 0 || (address > base_ + run_[runCount_ - 1] &&
                                               address - base_ <= std::numeric_limits<uint32_t>::max());
    if (extendsRun) {
      Append(address, index);
    } else {
      InsertSpread(key, index);
    }
  }

  // Enters `key` with `index` (not 0) unless it is there already; returns whether it was new.
  bool Insert(const void* key, DWORD index) {
    if (key == nullptr) {
      if (nullIndex_ != 0) return false;
      nullIndex_ = index;
      return true;
    }
    if (Find(key) != 0) return false;
    Add(key, index);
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
  // From the run's entry `position` on, indices rise by one from `index`.
  struct Step {
    size_t position;
    DWORD index;
  };

  static uintptr_t Address(const void* key) { return reinterpret_cast<uintptr_t>(key); }

  bool InRun(uintptr_t address) const {
    return runCount_ > 0 && address >= base_ && address - base_ <= run_[runCount_ - 1];
  }

  DWORD IndexAt(size_t position) const {
    auto step = std::upper_bound(steps_.begin(), steps_.end(), position,
                                 [](size_t p, const Step& s) { return p < s.position; });
    --step;
    return step->index + static_cast<DWORD>(position - step->position);
  }

  void Append(uintptr_t address, DWORD index) {
    if (runCount_ == runCapacity_) GrowRun(runCount_ + 1);
    if (runCount_ == 0 || index != lastIndex_ + 1) {
      try {
        steps_.push_back(Step{runCount_, index});
      } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
      }
    }
    if (runCount_ == 0) base_ = address;
    run_[runCount_++] = static_cast<uint32_t>(address - base_);
    lastIndex_ = index;
    if (spread_.empty()) newAbove_ = address;
  }

  // Doubles the run (or more, to `entries`); realloc moves large blocks without copying.
  void GrowRun(size_t entries) {
    const size_t capacity = std::max({entries, runCapacity_ * 2, size_t{256}});
    void* grown = std::realloc(run_, capacity * sizeof(uint32_t));
    if (grown == nullptr) AfxThrowMemoryException();
    run_ = static_cast<uint32_t*>(grown);
    runCapacity_ = capacity;
  }

  // Fibonacci hashing: the top bits of the product depend on every bit of the address, so
  // objects laid out at any regular stride spread over the whole table.
  size_t SlotOf(const void* key) const { return static_cast<size_t>((Address(key) * 0x9E3779B97F4A7C15ull) >> shift_); }

  DWORD FindSpread(const void* key) const {
    for (size_t i = SlotOf(key);; i = (i + 1) & mask_) {
      const Slot& slot = spread_[i];
      if (slot.key == key) return slot.index;
      if (slot.key == nullptr) return 0;
    }
  }

  void InsertSpread(const void* key, DWORD index) {
    newAbove_ = std::numeric_limits<uintptr_t>::max();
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

  uintptr_t base_ = 0;
  // Every address above this one is new: the run's last while the hash table is empty, else
  // the highest address, above which none lies.
  uintptr_t newAbove_ = std::numeric_limits<uintptr_t>::max();
  uint32_t* run_ = nullptr;
  size_t runCount_ = 0;
  size_t runCapacity_ = 0;
  DWORD lastIndex_ = 0;
  std::vector<Step> steps_;
  std::vector<Slot> spread_;
  size_t spreadCount_ = 0;
  size_t mask_ = 0;
  int shift_ = 64;
  DWORD nullIndex_ = 0;
};

}  // namespace uao::afx
