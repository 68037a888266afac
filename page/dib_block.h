// Packed DIB blocks as the bitmap stamps hold them (hDib, hImage, hMask): checking a block's
// header, reading its bytes under its lock, making a new block from bytes.
//
// Ownership: a LockedBlock only locks the block for its lifetime; the block stays its owner's
// (a stamp owns its blocks). NewBlock's block is the caller's, to hand to a stamp or to free
// with GlobalFree.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/win/types.h"

namespace uao {

/// What the header of a packed DIB says.
struct DibHeader {
  /// Pixels a row.
  int32_t width;
  /// Rows; negative for rows stored top-down.
  int32_t height;
  /// 1, 4, 8, 16, 24 or 32.
  int bitCount;
  /// Header, masks, colour table and rows; a block may hold slack beyond them.
  size_t bytes;
};

// The header of a packed DIB that passes the library's validation, or nothing (with the
// reason in `why`).
std::optional<DibHeader> CheckDib(std::span<const BYTE> dib, std::string* why = nullptr);

// Locks a global memory block for the lifetime of the object.
class LockedBlock {
 public:
  /// Locks the block; a block that cannot be locked gives no bytes.
  explicit LockedBlock(HGLOBAL block);
  ~LockedBlock();
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  /// The whole block (GlobalSize bytes), empty when it could not be locked.
  std::span<const BYTE> Bytes() const { return bytes_; }

 private:
  HGLOBAL block_;
  bool locked_ = false;
  std::span<const BYTE> bytes_;
};

// A new moveable block holding the bytes; raises CMemoryException when memory is exhausted.
HGLOBAL NewBlock(std::span<const BYTE> bytes);

}  // namespace uao
