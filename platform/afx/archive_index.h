// The table of a storing CArchive: the index of every class and object written, by address.
//
// One lookup per object written and one per class tag, so it is an open-addressing table of
// (address, index) pairs with linear probing, at most two thirds full: a lookup costs a
// multiply and, as a rule, one cache line, and entering an address allocates nothing until
// the table doubles.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/afx/exceptions.h"
#include "platform/win/types.h"

namespace uao::afx {

class ArchiveIndex {
 public:
  // The index entered for `key`, or 0 (no class or object has index 0).
  DWORD Find(const void* key) const {
    if (key == nullptr) return nullIndex_;
    if (slots_.empty()) return 0;
    for (size_t i = SlotOf(key);; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.key == key) return slot.index;
      if (slot.key == nullptr) return 0;
    }
  }

  // Enters `key` with `index` (not 0) unless it is there already; returns whether it was new.
  bool Insert(const void* key, DWORD index) {
    if (key == nullptr) {
      if (nullIndex_ != 0) return false;
      nullIndex_ = index;
      return true;
    }
    if ((count_ + 1) * 3 > slots_.size() * 2) Grow(count_ + 1);
    for (size_t i = SlotOf(key);; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.key == key) return false;
      if (slot.key == nullptr) {
        slot = Slot{key, index};
        ++count_;
        return true;
      }
    }
  }

  // Makes room for `entries` addresses without growing again.
  void Reserve(size_t entries) {
    if (entries * 3 > slots_.size() * 2) Grow(entries);
  }

 private:
  struct Slot {
    const void* key;
    DWORD index;
  };

  // Fibonacci hashing: the top bits of the product depend on every bit of the address, so
  // objects laid out at any regular stride spread over the whole table.
  size_t SlotOf(const void* key) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  // Rebuilds the table at the smallest power of two that holds `entries` at two thirds load.
  void Grow(size_t entries) {
    size_t size = std::bit_ceil(std::max<size_t>(entries * 3 / 2 + 1, 64));
    std::vector<Slot> old;
    try {
      old = std::exchange(slots_, std::vector<Slot>(size, Slot{nullptr, 0}));
    } catch (const std::bad_alloc&) {
      AfxThrowMemoryException();
    }
    mask_ = size - 1;
    shift_ = 64 - std::countr_zero(size);
    count_ = 0;
    for (const Slot& slot : old) {
      if (slot.key != nullptr) Insert(slot.key, slot.index);
    }
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
  size_t mask_ = 0;
  int shift_ = 64;
  DWORD nullIndex_ = 0;
};

}  // namespace uao::afx
