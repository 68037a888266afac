/*
 * Copies, frees and archives picture blocks for the stamps. Ownership travels in OwnedPicture
 * until a stamp takes the handle with Release, which nulls the holder so that its destructor frees
 * nothing.
 */
#include "annotations/picture.h"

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
  // In a LenientRecords scope a read that finds no data leaves the field unchanged, so this zero
  // makes a missing flag mean no picture.
  flag = 0;
  SerializeField(ar, flag);
  return OwnedPicture(flag != 0 ? ReadDIBArchiveFile(ar) : nullptr);
}

}  // namespace uao::annotations
