/*
 * Moves packed DIB bytes into and out of global memory blocks, holding a lock only while the bytes
 * are in use.
 */
#include "page/dib_block.h"

#include <cstring>

#include "host_bindings/codecs/dib.h"
#include "platform/afx/exceptions.h"
#include "platform/win/global_memory.h"

namespace uao {

// Success drops the colour and mask details of the layout and keeps four figures.
std::optional<DibHeader> CheckDib(std::span<const BYTE> dib, std::string* why) {
  std::optional<uao::codecs::DibLayout> layout = uao::codecs::ValidateDib(dib.data(), dib.size(), why);
  if (!layout) return std::nullopt;
  return DibHeader{layout->width, layout->height, layout->bitCount, layout->TotalBytes()};
}

LockedBlock::LockedBlock(HGLOBAL block) : block_(block) {
  const auto* data = static_cast<const BYTE*>(GlobalLock(block));
  locked_ = data != nullptr;
  // GlobalSize may exceed the size asked for, so the span can end in slack.
  if (locked_) bytes_ = {data, GlobalSize(block)};
}

// Unlocks only after a successful lock, which keeps the block's lock count balanced.
LockedBlock::~LockedBlock() {
  if (locked_) GlobalUnlock(block_);
}

HGLOBAL NewBlock(std::span<const BYTE> bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (block == nullptr) AfxThrowMemoryException();
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

}  // namespace uao
