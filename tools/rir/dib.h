// Packed DIB blocks of the bitmap stamps, as rir shows and builds them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/win/types.h"

namespace uao::rir {

struct DibHeader {
  int32_t width;
  int32_t height;  // negative for rows stored top-down
  int bitCount;
  size_t bytes;  // header, masks, colour table and rows; a block may hold slack beyond them
};

// The header of a packed DIB that passes the library's validation, or nothing (with the
// reason in `why`).
std::optional<DibHeader> CheckDib(std::span<const BYTE> dib, std::string* why = nullptr);

// Locks a global memory block for the lifetime of the object.
class LockedBlock {
 public:
  explicit LockedBlock(HGLOBAL block);
  ~LockedBlock();
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  std::span<const BYTE> Bytes() const { return bytes_; }

 private:
  HGLOBAL block_;
  bool locked_ = false;
  std::span<const BYTE> bytes_;
};

// A new moveable block holding the bytes; raises CMemoryException when memory is exhausted.
HGLOBAL NewBlock(std::span<const BYTE> bytes);

}  // namespace uao::rir
