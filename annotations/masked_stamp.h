// CUAOBmpStampWithMask: a bitmap stamp with a second picture, a mask that decides where the
// stamp's picture covers the page.
#pragma once

#include "annotations/base.h"
#include "annotations/picture.h"
#include "platform/afx/string.h"

class CUAOBmpStampWithMask : public CUAO {
  DECLARE_SERIAL(CUAOBmpStampWithMask)

 public:
  // rcPos (0, 0, 0, 0), no picture, no mask, bShowPlaceholder 1, iType 10.
  CUAOBmpStampWithMask();
  // The picture of the file into hImage (OpenDIB) and rcPos (0, 0, width, height); a file
  // that cannot be opened gives no picture and rcPos (0, 0, 0, 0). No mask.
  explicit CUAOBmpStampWithMask(CString& fileName);
  // The base copy (iType 0), the strings, bShowPlaceholder and copies of both blocks.
  // Raises CMemoryException when a block cannot be copied.
  CUAOBmpStampWithMask(CUAOBmpStampWithMask& src);
  // Frees the picture and the mask.
  ~CUAOBmpStampWithMask() override;

  // The base assignment, copies of the source's picture and mask in place of this one's,
  // strTemp emptied, strFileName, strName and iType; not bShowPlaceholder. When a block
  // cannot be copied, CMemoryException is raised and this stamp stays as it was.
  CUAOBmpStampWithMask& operator=(CUAOBmpStampWithMask& src);
  // The base comparison, strFileName and strName; neither picture nor mask is compared.
  int operator==(CUAOBmpStampWithMask& other);

  // Base record, picture flag, the picture, strFileName, strName, mask flag, the mask.
  // Loading frees both blocks first. A picture flag set over data that is not a picture
  // raises CArchiveException::endOfFile before the strings; a mask that cannot be read leaves
  // the stamp without one.
  void Serialize(CArchive& ar) override;
  // Without a picture, rcPos takes the placeholder's size from its top-left corner.
  void AdjustRect(CDC* pDC);
  // A CBmpStampTrackerMask at rcPos sized by AdjustRect on the view's prepared context.
  CUAORectTracker* MakeTracker(CWnd* pWnd) override;
  // The picture composed with the page image through the mask and stretched into rcPos; the
  // plain picture when there is no mask or no page image or the composition fails; without
  // a picture, the placeholder as the plain bitmap stamp shows it.
  void Draw(CDC* pDC, Vemo* pImage) override;
  // With a mask: a new image of rcPos's size, owning its pixels, holding the composition
  // with pImage; null without a page image or when it fails. Without a mask: as the plain
  // bitmap stamp, the stamp's own picture block lent to a new image object, which the caller
  // detaches before deleting it (a run-length picture's decoded copy, which the caller owns).
  // Null without a picture.
  Vemo* DrawToMask(int iMargin, Vemo* pImage) override;

  CString strTemp;
  CString strFileName;
  CString strName;
  int bShowPlaceholder;
  // The mask and the picture as packed DIBs in global memory, owned by the stamp; or null.
  // A host may put its own block in hMask; the stamp owns it from then on.
  HGLOBAL hMask;
  HGLOBAL hImage;

 private:
  // hImage and hMask decoded for drawing, each made again only when its block changes.
  uao::annotations::DrawnPicture m_drawn;
  uao::annotations::DrawnPicture m_drawnMask;
};
