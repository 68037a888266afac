/*
 * Draws what bitmap stamps share: the stretched picture, and the placeholder that also sets the
 * stamp's size. Both select temporary GDI objects into a context and put the old ones back before
 * those objects are destroyed. PictureToBurn instead returns an image, attaching the stamp's block
 * directly or a copy of its decoded form.
 */
#include "annotations/stamp_drawing.h"

#include <memory>

#include "annotations/coordinates.h"
#include "host_bindings/image.h"
#include "host_bindings/support.h"
#include "platform/afx/gdi_object.h"
#include "resources/library_resources.h"

namespace uao::annotations {

namespace {

// The placeholder bitmap and its size; false when the resource cannot be loaded.
bool LoadPlaceholder(CBitmap& placeholder, BITMAP& size) {
  return placeholder.LoadBitmap(uao::resources::kPlaceholderBitmapId) && placeholder.GetBitmap(&size) != 0;
}

void FitTo(const BITMAP& size, RECT& pos) {
  // Added in 64 bits, since a left of 2147483600 plus a width of 100 would overflow a 32-bit LONG.
  pos.right = ClampToInt(int64_t{pos.left} + size.bmWidth);
  pos.bottom = ClampToInt(int64_t{pos.top} + size.bmHeight);
}

}  // namespace

void FitToPlaceholder(RECT& pos) {
  CBitmap placeholder;
  BITMAP size{};
  if (LoadPlaceholder(placeholder, size)) FitTo(size, pos);
}

void DrawPictureStretched(CDC* pDC, HGLOBAL paletteSource, HGLOBAL picture, const RECT& pos) {
  CPalette own;
  CPalette* palette = nullptr;
  if (pDC->IsPrinting()) {
    // With no palette attached, the context keeps the one it has.
    if (own.Attach(CreateDibPalette(paletteSource))) palette = &own;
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
    StretchDibBlt(pDC->m_hDC, pos.left, pos.top, ExtentOf(pos.left, pos.right), ExtentOf(pos.top, pos.bottom), picture,
                  0, 0, header.biWidth, header.biHeight, SRCCOPY);
  }
  if (palette != nullptr) pDC->SelectPalette(previous, FALSE);
}

void DrawPlaceholder(CDC* pDC, int show, RECT& pos) {
  if (pDC->IsPrinting() || show == 0) return;
  CBitmap placeholder;
  BITMAP size{};
  if (!LoadPlaceholder(placeholder, size)) return;
  FitTo(size, pos);
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap* previous = memory.SelectObject(&placeholder);
  pDC->BitBlt(pos.left, pos.top, ExtentOf(pos.left, pos.right), ExtentOf(pos.top, pos.bottom), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(previous);
}

Vemo* PictureToBurn(HGLOBAL picture, DrawnPicture& drawn) {
  auto image = std::make_unique<Vemo>();
  if (image->Attach(picture)) return image.release();
  const HGLOBAL decoded = drawn.For(picture);
  // For hands back the same handle when it has no decoded form, and Attach has already refused
  // that block.
  if (decoded == picture) return nullptr;
  OwnedPicture copy = DuplicatePicture(decoded);
  if (!image->Attach(copy.Get())) return nullptr;
  // The image owns the copy from here; without this, copy's destructor would free it too.
  copy.Release();
  return image.release();
}

}  // namespace uao::annotations
