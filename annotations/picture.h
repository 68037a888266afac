// The picture blocks of the bitmap stamps: packed DIBs in global memory, owned by their stamp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/afx/archive.h"
#include "platform/win/types.h"

namespace uao::annotations {

// Owns a picture block until it is released to a stamp; frees it otherwise.
class OwnedPicture {
 public:
  explicit OwnedPicture(HGLOBAL block = nullptr) : m_hBlock(block) {}
  ~OwnedPicture();
  OwnedPicture(const OwnedPicture&) = delete;
  OwnedPicture& operator=(const OwnedPicture&) = delete;

  HGLOBAL Get() const { return m_hBlock; }
  HGLOBAL Release();

 private:
  HGLOBAL m_hBlock;
};

// The decoded form of a stamp's picture, kept while the picture stays the same, so that a
// run-length picture is expanded once rather than on every draw. Hosts may replace or rewrite
// the stamp's public block, so the key is its handle, size and a checksum of its bytes.
// A copy starts empty: the decoded block belongs to one stamp.
class DrawnPicture {
 public:
  DrawnPicture() = default;
  ~DrawnPicture();
  DrawnPicture(const DrawnPicture& /*other*/) {}
  DrawnPicture& operator=(const DrawnPicture& other);

  // The block to draw for picture: its decoded copy, or picture itself when it is plain,
  // invalid or null.
  HGLOBAL For(HGLOBAL picture);
  // Forgets the decoded copy; the stamp calls it whenever it changes its picture.
  void Reset();

 private:
  HGLOBAL source_ = nullptr;
  size_t size_ = 0;
  uint64_t checksum_ = 0;
  HGLOBAL decoded_ = nullptr;  // null when the source is drawn as it is
};

// A new block with the bytes of `picture`, or null for null. Raises CMemoryException when the
// copy cannot be made, so a copied stamp never loses its picture unnoticed.
OwnedPicture DuplicatePicture(HGLOBAL picture);

// Frees the block and sets the handle null.
void FreePicture(HGLOBAL& picture);

// The picture flag (4 bytes) and, when it is 1, the picture as SaveDIBArchiveFile writes it.
// A block that is not a valid picture, or too large for an archive, is stored as no picture
// (flag 0), so that the record can be read back.
void StorePicture(CArchive& ar, HGLOBAL picture);

// Reads the picture flag and, when it is non-zero, a picture: the new block, or null when
// the picture cannot be read (ReadDIBArchiveFile leaves the archive after it). `flag`
// receives the flag.
OwnedPicture LoadPicture(CArchive& ar, DWORD& flag);

}  // namespace uao::annotations
