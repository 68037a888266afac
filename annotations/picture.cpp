/*
 * Manages the global memory blocks that hold stamp pictures: owning, copying, freeing, archiving
 * and decoding them for drawing. DrawnPicture::For keeps one decoded block and compares handle,
 * size and checksum to decide whether it still fits the picture. Loading and duplicating hand back
 * an OwnedPicture, which frees its block unless Release is called.
 */
#include "annotations/picture.h"

#include <cstring>

#include "annotations/record.h"
#include "host_bindings/support.h"
#include "platform/afx/exceptions.h"
#include "platform/win/global_memory.h"

namespace uao::annotations {

OwnedPicture::~OwnedPicture() {
  if (m_hBlock != nullptr) GlobalFree(m_hBlock);
}

HGLOBAL OwnedPicture::Release() {
  HGLOBAL block = m_hBlock;
  m_hBlock = nullptr;
  return block;
}

namespace {

// FNV-1a over the block: cheap next to decoding, and it sees a block rewritten in place.
uint64_t ChecksumOf(HGLOBAL block, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (bytes == nullptr) return 0;
  uint64_t sum = 14695981039346656037ULL;
  for (size_t i = 0; i < size; ++i) sum = (sum ^ bytes[i]) * 1099511628211ULL;
  GlobalUnlock(block);
  return sum;
}

// True when the header says the block is drawn in place, so nothing is decoded or hashed.
bool DrawnInPlace(HGLOBAL block) {
  BITMAPINFOHEADER header{};
  if (GlobalSize(block) < sizeof(header)) return true;
  const void* bytes = GlobalLock(block);
  if (bytes == nullptr) return true;
  std::memcpy(&header, bytes, sizeof(header));
  GlobalUnlock(block);
  // Only uncompressed bottom-up pictures that are not 16-bit pass; a 24-bit one with a height of
  // -100 goes on to be decoded.
  return header.biSize == sizeof(header) && header.biCompression == BI_RGB && header.biBitCount != 16 &&
         header.biHeight > 0;
}

}  // namespace

DrawnPicture::~DrawnPicture() { Reset(); }

DrawnPicture& DrawnPicture::operator=(const DrawnPicture& other) {
  // Nothing is copied: the target only drops its own decoded block, and self-assignment keeps it.
  if (this != &other) Reset();
  return *this;
}

void DrawnPicture::Reset() {
  if (decoded_ != nullptr) GlobalFree(decoded_);
  decoded_ = nullptr;
  source_ = nullptr;
  size_ = 0;
  checksum_ = 0;
}

HGLOBAL DrawnPicture::For(HGLOBAL picture) {
  if (picture == nullptr || DrawnInPlace(picture)) {
    Reset();
    return picture;
  }
  const size_t size = GlobalSize(picture);
  const uint64_t checksum = ChecksumOf(picture, size);
  if (picture != source_ || size != size_ || checksum != checksum_) {
    Reset();
    decoded_ = DecodeDibForDrawing(picture);
    // The key is stored even when decoding gave null, so a picture that cannot be decoded is
    // returned as it is and not tried again until it changes.
    source_ = picture;
    size_ = size;
    checksum_ = checksum;
  }
  return decoded_ != nullptr ? decoded_ : picture;
}

OwnedPicture DuplicatePicture(HGLOBAL picture) {
  if (picture == nullptr) return OwnedPicture();
  HGLOBAL copy = CopyHandle(picture);
  if (copy == nullptr) AfxThrowMemoryException();
  return OwnedPicture(copy);
}

void FreePicture(HGLOBAL& picture) {
  if (picture != nullptr) GlobalFree(picture);
  picture = nullptr;
}

void StorePicture(CArchive& ar, HGLOBAL picture) {
  BITMAPINFOHEADER header{};
  const bool storable =
      picture != nullptr && DibInfo(picture, &header) != FALSE && GlobalSize(picture) <= kMaxArchivedDibBytes;
  DWORD flag = storable ? 1 : 0;
  SerializeField(ar, flag);
  if (storable) SaveDIBArchiveFile(picture, ar);
}

OwnedPicture LoadPicture(CArchive& ar, DWORD& flag) {
  // In a lenient scope a read past the end leaves the field unchanged, so this zero then means no
  // picture.
  flag = 0;
  SerializeField(ar, flag);
  return OwnedPicture(flag != 0 ? ReadDIBArchiveFile(ar) : nullptr);
}

}  // namespace uao::annotations
