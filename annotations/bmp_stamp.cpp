/*
 * Creates, copies, compares and stores a stamp that owns its picture as a global memory block in
 * hDib. New blocks are held by a local owner and handed to hDib by Release, so the destructor has
 * exactly one block, or null, to free.
 */
#include "annotations/bmp_stamp.h"

#include <cstdlib>
#include <utility>

#include "annotations/picture.h"
#include "annotations/record.h"
#include "annotations/text_search.h"
#include "host_bindings/support.h"
#include "platform/afx/archive.h"

using uao::annotations::Family;

IMPLEMENT_SERIAL(CUAOBmpStamp, CObject, Family("CUAOBmpStamp").schema)

CUAOBmpStamp::CUAOBmpStamp() : bShowPlaceholder(1), hDib(nullptr) {
  rcPos = {0, 0, 0, 0};
  iType = Family("CUAOBmpStamp").kind;
}

CUAOBmpStamp::CUAOBmpStamp(CString& fileName) : CUAOBmpStamp() {
  strFileName = fileName;
  hDib = OpenDIB(fileName);
  BITMAPINFOHEADER header{};
  // A header of 200 by -50 gives (0, 0, 200, 50). If the header cannot be read, the block is kept
  // but rcPos stays empty.
  if (hDib != nullptr && DibInfo(hDib, &header) != FALSE) {
    // A top-down picture counts its height negative; the stamp is as tall either way.
    rcPos = {0, 0, header.biWidth, std::abs(header.biHeight)};
  }
}

CUAOBmpStamp::CUAOBmpStamp(CUAOBmpStamp& src) : CUAOBmpStamp() {
  uao::annotations::OwnedPicture picture = uao::annotations::DuplicatePicture(src.hDib);
  CUAO::operator=(src);
  iType = 0;
  strTemp = src.strTemp;
  strFileName = src.strFileName;
  strName = src.strName;
  bShowPlaceholder = src.bShowPlaceholder;
  // Handing over comes last: if a string copy above raises, hDib is still null when the destructor
  // runs, which it does because the delegated constructor has finished.
  hDib = picture.Release();
}

CUAOBmpStamp::~CUAOBmpStamp() { uao::annotations::FreePicture(hDib); }

CUAOBmpStamp& CUAOBmpStamp::operator=(CUAOBmpStamp& src) {
  // Copying before freeing keeps self-assignment and a failed copy harmless.
  uao::annotations::OwnedPicture picture = uao::annotations::DuplicatePicture(src.hDib);
  // String copies can fail too, so they are made before the first member changes.
  CString fileName = src.strFileName;
  CString name = src.strName;
  CUAO::operator=(src);
  // The decoded form was made from the old block, so it goes before that block is freed.
  m_drawn.Reset();
  uao::annotations::FreePicture(hDib);
  hDib = picture.Release();
  strTemp.Empty();
  strFileName = std::move(fileName);
  strName = std::move(name);
  // Assigning from a copy-constructed stamp therefore brings over its kind 0.
  iType = src.iType;
  return *this;
}

int CUAOBmpStamp::operator==(CUAOBmpStamp& other) {
  return CUAO::operator==(other) != 0 && uao::annotations::SameText(strFileName, other.strFileName) &&
                 uao::annotations::SameText(strName, other.strName)
             ? 1
             : 0;
}

void CUAOBmpStamp::Serialize(CArchive& ar) {
  CUAO::Serialize(ar);
  if (ar.IsStoring()) {
    uao::annotations::StorePicture(ar, hDib);
    ar << strFileName;
    ar << strName;
    return;
  }
  m_drawn.Reset();
  uao::annotations::FreePicture(hDib);
  DWORD flag = 0;
  hDib = uao::annotations::LoadPicture(ar, flag).Release();
  ar >> strFileName;
  ar >> strName;
}
