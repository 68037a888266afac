#include <memory>

#include "annotations/bmp_stamp.h"
#include "annotations/coordinates.h"
#include "host_bindings/image.h"
#include "host_bindings/support.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"
#include "resources/library_resources.h"

void CUAOBmpStamp::AdjustRect(CDC* /*pDC*/) {
  if (hDib != nullptr) return;
  CBitmap placeholder;
  BITMAP size{};
  if (!placeholder.LoadBitmap(uao::resources::kPlaceholderBitmapId) || placeholder.GetBitmap(&size) == 0) return;
  rcPos.right = uao::annotations::ClampToInt(int64_t{rcPos.left} + size.bmWidth);
  rcPos.bottom = uao::annotations::ClampToInt(int64_t{rcPos.top} + size.bmHeight);
}

void CUAOBmpStamp::DrawPicture(CDC* pDC, HGLOBAL picture) {
  // A printer gets the picture's own colours; the screen shares the image library's palette.
  CPalette own;
  CPalette* palette = nullptr;
  if (pDC->IsPrinting()) {
    if (own.Attach(CreateDibPalette(picture))) palette = &own;
  } else {
    palette = VEM_GetStdPalette();
  }
  CPalette* previous = nullptr;
  if (palette != nullptr) {
    previous = pDC->SelectPalette(palette, FALSE);
    pDC->RealizePalette();
  }
  BITMAPINFOHEADER header{};
  if (DibInfo(picture, &header)) {
    StretchDibBlt(pDC->m_hDC, rcPos.left, rcPos.top, uao::annotations::ExtentOf(rcPos.left, rcPos.right),
                  uao::annotations::ExtentOf(rcPos.top, rcPos.bottom), picture, 0, 0, header.biWidth, header.biHeight,
                  SRCCOPY);
  }
  if (palette != nullptr) pDC->SelectPalette(previous, FALSE);
}

void CUAOBmpStamp::DrawPlaceholder(CDC* pDC) {
  if (pDC->IsPrinting() || bShowPlaceholder == 0) return;
  AdjustRect(pDC);
  CBitmap placeholder;
  CDC memory;
  if (!placeholder.LoadBitmap(uao::resources::kPlaceholderBitmapId) || !memory.CreateCompatibleDC(pDC)) return;
  CBitmap* previous = memory.SelectObject(&placeholder);
  pDC->BitBlt(rcPos.left, rcPos.top, uao::annotations::ExtentOf(rcPos.left, rcPos.right),
              uao::annotations::ExtentOf(rcPos.top, rcPos.bottom), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(previous);
}

void CUAOBmpStamp::Draw(CDC* pDC, Vemo* /*pImage*/) {
  if (hDib != nullptr) {
    DrawPicture(pDC, hDib);
  } else {
    DrawPlaceholder(pDC);
  }
}

Vemo* CUAOBmpStamp::DrawToMask(int /*iMargin*/, Vemo* /*pImage*/) {
  if (hDib == nullptr) return nullptr;
  auto image = std::make_unique<Vemo>();
  if (!image->Attach(hDib)) return nullptr;
  return image.release();
}
