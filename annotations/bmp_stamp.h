// CUAOBmpStamp: a picture placed on the page, kept inside the stamp as a packed DIB.
#pragma once

#include "annotations/base.h"
#include "annotations/picture.h"
#include "platform/afx/string.h"

class CUAOBmpStamp : public CUAO {
  DECLARE_SERIAL(CUAOBmpStamp)

 public:
  // rcPos (0, 0, 0, 0), no picture, bShowPlaceholder 1, iType 7.
  CUAOBmpStamp();
  // The picture of the file (OpenDIB) and rcPos (0, 0, width, height); a file that cannot be
  // opened gives no picture and rcPos (0, 0, 0, 0).
  explicit CUAOBmpStamp(CString& fileName);
  // The base copy (iType 0), the strings, bShowPlaceholder and a copy of the picture.
  // Raises CMemoryException when the picture cannot be copied.
  CUAOBmpStamp(CUAOBmpStamp& src);
  // Frees the picture.
  ~CUAOBmpStamp() override;

  // The base assignment, a copy of the source's picture in place of this one's, strTemp
  // emptied, strFileName, strName and iType; not bShowPlaceholder. When the picture cannot be
  // copied, CMemoryException is raised and this stamp stays as it was.
  CUAOBmpStamp& operator=(CUAOBmpStamp& src);
  // The base comparison, strFileName and strName; the pictures are not compared.
  int operator==(CUAOBmpStamp& other);

  // Base record, picture flag, the picture (SaveDIBArchiveFile), strFileName, strName.
  // Loading frees the picture first; a picture that cannot be read leaves the stamp without
  // one and reading goes on with the strings.
  void Serialize(CArchive& ar) override;

  // Without a picture, rcPos takes the placeholder's size (104 x 15) from its top-left
  // corner; with one nothing changes. The context is not used.
  void AdjustRect(CDC* pDC);
  // A CBmpStampTracker at rcPos sized by AdjustRect on the view's prepared context.
  CUAORectTracker* MakeTracker(CWnd* pWnd) override;
  // The picture stretched into rcPos (as given, not normalised) with the printer's own
  // palette or the screen's standard one; without a picture, on screen and when
  // bShowPlaceholder is set, the placeholder at rcPos's top-left, rcPos taking its size.
  void Draw(CDC* pDC, Vemo* pImage) override;
  // A new image object over the stamp's own block, attached without copying; null without a
  // picture or when the block is not a valid picture. The block stays the stamp's: the caller
  // detaches it (Vemo::Detach) before deleting the image object. A run-length picture, which
  // an image object cannot hold, is handed over as a copy of its decoded form, which the
  // caller owns.
  Vemo* DrawToMask(int iMargin, Vemo* pImage) override;

  CString strTemp;
  CString strFileName;
  CString strName;
  int bShowPlaceholder;
  // The picture as a packed DIB in global memory, owned by the stamp; or null.
  HGLOBAL hDib;

 private:
  // hDib decoded for drawing, made again only when the picture changes.
  uao::annotations::DrawnPicture m_drawn;
};
