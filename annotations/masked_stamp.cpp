/*
 * Creates, copies, compares and stores a stamp that owns two global memory blocks, the picture in
 * hImage and the mask in hMask. The blocks are duplicated and replaced as a pair, and the decoded
 * forms in m_drawn and m_drawnMask are reset before the blocks they came from are freed.
 */
#include "annotations/masked_stamp.h"

#include <cstdlib>
#include <utility>

#include "annotations/picture.h"
#include "annotations/record.h"
#include "annotations/text_search.h"
#include "host_bindings/support.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

using uao::annotations::Family;
using uao::annotations::OwnedPicture;

IMPLEMENT_SERIAL(CUAOBmpStampWithMask, CObject, Family("CUAOBmpStampWithMask").schema)

CUAOBmpStampWithMask::CUAOBmpStampWithMask() : bShowPlaceholder(1), hMask(nullptr), hImage(nullptr) {
  rcPos = {0, 0, 0, 0};
  iType = Family("CUAOBmpStampWithMask").kind;
}

CUAOBmpStampWithMask::CUAOBmpStampWithMask(CString& fileName) : CUAOBmpStampWithMask() {
  strFileName = fileName;
  hImage = OpenDIB(fileName);
  BITMAPINFOHEADER header{};
  // The picture alone sets the size: a header of 64 by -32 gives (0, 0, 64, 32). hMask stays null
  // from the delegated constructor.
  if (hImage != nullptr && DibInfo(hImage, &header) != FALSE) {
    // A top-down picture counts its height negative; the stamp is as tall either way.
    rcPos = {0, 0, header.biWidth, std::abs(header.biHeight)};
  }
}

CUAOBmpStampWithMask::CUAOBmpStampWithMask(CUAOBmpStampWithMask& src) : CUAOBmpStampWithMask() {
  OwnedPicture image = uao::annotations::DuplicatePicture(src.hImage);
  // If this second copy raises, the first is still with its local owner and both members are null.
  OwnedPicture mask = uao::annotations::DuplicatePicture(src.hMask);
  CUAO::operator=(src);
  iType = 0;
  strTemp = src.strTemp;
  strFileName = src.strFileName;
  strName = src.strName;
  bShowPlaceholder = src.bShowPlaceholder;
  hImage = image.Release();
  hMask = mask.Release();
}

CUAOBmpStampWithMask::~CUAOBmpStampWithMask() {
  uao::annotations::FreePicture(hImage);
  uao::annotations::FreePicture(hMask);
}

CUAOBmpStampWithMask& CUAOBmpStampWithMask::operator=(CUAOBmpStampWithMask& src) {
  // Copying before freeing keeps self-assignment and a failed copy harmless.
  OwnedPicture image = uao::annotations::DuplicatePicture(src.hImage);
  OwnedPicture mask = uao::annotations::DuplicatePicture(src.hMask);
  // From here to the base assignment only locals change, so a failed string copy leaves the stamp
  // untouched; the members later take the strings over by move.
  CString fileName = src.strFileName;
  CString name = src.strName;
  CUAO::operator=(src);
  m_drawn.Reset();
  m_drawnMask.Reset();
  uao::annotations::FreePicture(hMask);
  uao::annotations::FreePicture(hImage);
  hImage = image.Release();
  hMask = mask.Release();
  strTemp.Empty();
  strFileName = std::move(fileName);
  strName = std::move(name);
  iType = src.iType;
  return *this;
}

// iType is outside the comparison, so a copy-constructed stamp, whose kind is 0, still equals its
// source.
int CUAOBmpStampWithMask::operator==(CUAOBmpStampWithMask& other) {
  return CUAO::operator==(other) != 0 && uao::annotations::SameText(strFileName, other.strFileName) &&
                 uao::annotations::SameText(strName, other.strName)
             ? 1
             : 0;
}

void CUAOBmpStampWithMask::Serialize(CArchive& ar) {
  CUAO::Serialize(ar);
  if (ar.IsStoring()) {
    uao::annotations::StorePicture(ar, hImage);
    ar << strFileName;
    ar << strName;
    // The mask goes last, so everything before it has the same order as the plain bitmap stamp's
    // record.
    uao::annotations::StorePicture(ar, hMask);
    return;
  }
  m_drawn.Reset();
  m_drawnMask.Reset();
  uao::annotations::FreePicture(hImage);
  uao::annotations::FreePicture(hMask);
  DWORD flag = 0;
  hImage = uao::annotations::LoadPicture(ar, flag).Release();
  // A set flag without a block means the picture data could not be read, and the strings are not
  // attempted. A clear flag with a null block is just a stamp without a picture, and loading goes
  // on.
  if (flag != 0 && hImage == nullptr) AfxThrowArchiveException(CArchiveException::endOfFile);
  ar >> strFileName;
  ar >> strName;
  // This overwrites flag, so the check on the picture has to come before it. No field of the stamp
  // follows the mask, so an unreadable one misplaces nothing here.
  hMask = uao::annotations::LoadPicture(ar, flag).Release();
}
