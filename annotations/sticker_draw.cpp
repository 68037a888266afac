#include <cstdint>
#include <memory>

#include "annotations/mask_size.h"
#include "annotations/sticker.h"
#include "annotations/text_font.h"
#include "host_bindings/image.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

int bStickerFitPending = 0;

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
// The text keeps this distance from the note's edges.
constexpr int kTextInset = 3;

// Makes rect as large as the text plus the inset on every side, its left and top kept.
void FitToText(CDC* pDC, const CUAOSticker& note, RECT* rect) {
  ::InflateRect(rect, -kTextInset, -kTextInset);
  uao::annotations::MeasureText(pDC, note.lfFont, note.strText, rect);
  ::InflateRect(rect, kTextInset, kTextInset);
}

bool HasArea(const RECT& rc) { return int64_t{rc.right} - rc.left > 0 && int64_t{rc.bottom} - rc.top > 0; }

// Page types whose pixels are colour-table indices.
bool IsPaletteType(int type) { return type == 2 || type == 3 || type == 4 || type == 5 || type == 10; }

}  // namespace

void CUAOSticker::AdjustRect(CDC* pDC) {
  if (bAutoAdjust != 0) {
    FitToText(pDC, *this, &rcPos);
    return;
  }
  if (HasArea(rcPos)) return;
  FitToText(pDC, *this, &rcPos);
  bStickerFitPending = 1;
}

void CUAOSticker::Draw(CDC* pDC, Vemo* /*pImage*/) {
  CBrush brush(crColor);
  CRect note(rcPos);
  note.NormalizeRect();
  pDC->SaveDC();
  CBrush* previousBrush = pDC->SelectObject(&brush);
  CFont font;
  CFont* previousFont = uao::annotations::CreateStoredFont(font, lfFont) ? pDC->SelectObject(&font) : nullptr;
  pDC->SetTextColor(crTextColor);
  // The pending fit is one flag for every note: the first fixed-size note drawn takes it.
  const bool fit = bAutoAdjust != 0 || bStickerFitPending != 0;
  if (bAutoAdjust == 0) bStickerFitPending = 0;
  if (fit) FitToText(pDC, *this, &note);
  // The border is drawn with the pen the context already holds.
  pDC->Rectangle(&note);
  note.InflateRect(-kTextInset, -kTextInset);
  pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(strText, &note, DT_NOPREFIX);
  if (fit) {
    note.InflateRect(kTextInset, kTextInset);
    rcPos = note;
  }
  if (previousFont != nullptr) pDC->SelectObject(previousFont);
  pDC->SelectObject(previousBrush);
  pDC->RestoreDC(-1);
}

Vemo* CUAOSticker::DrawToMask(int /*iMargin*/, Vemo* pImage) {
  if (pImage == nullptr || pImage->GetBI() == nullptr) return nullptr;
  const int type = pImage->GetImageType();
  const bool palette = IsPaletteType(type);
  HPALETTE table = palette ? pImage->GetPalette(nullptr) : nullptr;
  if (palette && table == nullptr) return nullptr;
  auto value = [&](COLORREF colour) -> LONGLONG { return palette ? ::GetNearestPaletteIndex(table, colour) : colour; };

  CRect note(rcPos);
  note.NormalizeRect();
  const auto size = uao::annotations::MaskSizeOf(note, 0);
  if (!size) return nullptr;
  const LONG width = size->width;
  const LONG height = size->height;
  RECT text{kTextInset, kTextInset, width - kTextInset, height - kTextInset};
  CFont font;
  if (!uao::annotations::CreateStoredFont(font, lfFont)) return nullptr;

  const BITMAPINFO& format = *pImage->GetBI();
  const LONGLONG black = value(0x00000000);
  auto mask = std::make_unique<Vemo>();
  if (width <= 2 || height <= 2) {
    if (!uao::image::CreateClearedImage(*mask, format, width, height, black)) return nullptr;
    return mask.release();
  }
  // A two-level page has only black and white: any colour but white fills black.
  const LONGLONG background = palette || type != 0 ? value(crColor) : (crColor == kWhite ? kWhite : 0);
  // The inside is filled with the rest, and the one-pixel border copied over it from black
  // strips, so every pixel is written about once.
  Vemo row;
  Vemo column;
  POINT top{0, 0}, bottom{0, height - 1}, left{0, 1}, right{width - 1, 1};
  if (!uao::image::CreateClearedImage(*mask, format, width, height, background) ||
      !uao::image::CreateClearedImage(row, format, width, 1, black) ||
      !uao::image::CreateClearedImage(column, format, 1, height - 2, black) ||
      !mask->CopyRect(&row, &top, nullptr, 0) || !mask->CopyRect(&row, &bottom, nullptr, 0) ||
      !mask->CopyRect(&column, &left, nullptr, 0) || !mask->CopyRect(&column, &right, nullptr, 0))
    return nullptr;
  if (!mask->DrawTextA(strText, &text, &font, static_cast<DWORD>(value(crTextColor)), 1, 4)) return nullptr;
  return mask.release();
}
