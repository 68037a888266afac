// Uses the installed library as a host does, through the umbrella header alone: a memory
// device context over a page, a pen and a brush selected, a document of every kind drawn, and
// pixels checked that the kinds' drawing rules fix.
#include <uao/uao.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 80;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A packed 24-bit DIB of one colour, as a bitmap stamp holds its pictures.
HGLOBAL SolidPicture(int width, int height, COLORREF colour) {
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + stride * static_cast<size_t>(height));
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::memcpy(bytes, &header, sizeof header);
  BYTE* row = bytes + sizeof header;
  for (int y = 0; y < height; ++y, row += stride) {
    for (int x = 0; x < width; ++x) {
      row[3 * x] = GetBValue(colour);
      row[3 * x + 1] = GetGValue(colour);
      row[3 * x + 2] = GetRValue(colour);
    }
  }
  GlobalUnlock(block);
  return block;
}

// The kinds that draw text, whose pixels depend on the fonts: checked by ink in their places.
struct TextKinds {
  CUAO* note;
  CUAO* remark;
  CUAO* approved;
};

TextKinds AddEveryKind(CUAODoc& doc) {
  auto* mark = new CUAOMark;
  mark->rcPos = CRect(10, 10, 40, 30);
  doc.AddRir(mark);
  doc.AddRir(new CUAOTextHighlight);
  doc.AddRir(new CUAOBookMark);

  auto* line = new CUAOLine;
  line->rcPos = CRect(50, 20, 90, 20);
  line->iPenWidth = 3;
  line->crColor = RGB(0, 0, 255);
  doc.AddRir(line);

  auto* stroke = new CUAOStroke;
  stroke->rcPos = CRect(100, 10, 130, 40);
  stroke->crColor = RGB(255, 0, 0);
  stroke->arrPoint.Add(CPoint(0, 5));
  stroke->arrPoint.Add(CPoint(29, 5));
  doc.AddRir(stroke);

  auto* stamp = new CUAOBmpStamp;
  stamp->hDib = SolidPicture(2, 2, RGB(0, 255, 0));
  stamp->rcPos = CRect(140, 10, 160, 30);
  doc.AddRir(stamp);

  auto* seal = new CUAOBmpStampWithMask;
  seal->hImage = SolidPicture(2, 2, RGB(255, 0, 255));
  seal->hMask = SolidPicture(2, 2, RGB(0, 0, 0));
  seal->rcPos = CRect(170, 10, 190, 30);
  doc.AddRir(seal);

  LOGFONTA font{};
  MakeDefaultLogFont(&font);
  CString text = "Note";
  auto* note = new CUAOSticker(text, font);
  note->bAutoAdjust = 0;
  note->crColor = RGB(255, 240, 120);
  note->rcPos = CRect(10, 45, 60, 75);
  doc.AddRir(note);

  auto* remark = new CUAOText(&font, RGB(0, 0, 0));
  CString remarkText = "Text";
  remark->SetText(remarkText);
  remark->rcPos = CRect(80, 45, 130, 75);
  doc.AddRir(remark);

  CString stampText = "OK";
  auto* approved = new CUAOTextStamp(&font, &stampText, RGB(0, 0, 0), 0);
  // The template becomes the text when it is formatted.
  approved->FormatText(0);
  approved->rcPos = CRect(150, 45, 150, 45);
  doc.AddRir(approved);
  return {note, remark, approved};
}

bool HasInk(HDC dc, const RECT& rc) {
  for (int y = rc.top; y < rc.bottom; ++y) {
    for (int x = rc.left; x < rc.right; ++x) {
      if (GetPixel(dc, x, y) != kWhite) return true;
    }
  }
  return false;
}

int failures = 0;

void Expect(bool ok, const char* what) {
  if (!ok) {
    std::printf("failed: %s\n", what);
    ++failures;
  }
}

}  // namespace

int main() {
  Vemo page;
  if (!page.CreateImage(24, kWidth, kHeight, 0, nullptr, 0, 0, 15, 0, 0) || !page.Clear(kWhite)) return 1;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  CDC dc;
  if (bitmap == nullptr || !dc.CreateCompatibleDC(nullptr)) return 1;
  HGDIOBJ previous = dc.SelectObject(bitmap);
  StretchDibBlt(dc.m_hDC, 0, 0, kWidth, kHeight, page.GetHandle(), 0, 0, kWidth, kHeight, SRCCOPY);
  // A line fills its arrow heads with the brush the host has selected.
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush brush;
  brush.CreateSolidBrush(RGB(0, 0, 255));
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);

  CUAODoc doc;
  const TextKinds texts = AddEveryKind(doc);
  // Oldest first, so the newest lies on top.
  for (POSITION at = doc.lstRir.GetTailPosition(); at != nullptr;) {
    static_cast<CUAO*>(doc.lstRir.GetPrev(at))->Draw(&dc, &page);
  }

  const HDC hdc = dc.m_hDC;
  // The mark ANDs yellow into the white page.
  Expect(GetPixel(hdc, 20, 20) == RGB(255, 255, 0), "mark");
  // A 3-pixel line along y = 20 covers rows 19 to 21.
  Expect(GetPixel(hdc, 70, 20) == RGB(0, 0, 255) && GetPixel(hdc, 70, 25) == kWhite, "line");
  // The stroke's points are offsets from rcPos: (100, 15) to (129, 15).
  Expect(GetPixel(hdc, 115, 15) == RGB(255, 0, 0) && GetPixel(hdc, 115, 20) == kWhite, "stroke");
  Expect(GetPixel(hdc, 150, 20) == RGB(0, 255, 0), "bitmap stamp");
  // A black mask shows the stamp's own picture.
  Expect(GetPixel(hdc, 180, 20) == RGB(255, 0, 255), "masked stamp");
  Expect(HasInk(hdc, texts.note->rcPos), "sticky note");
  Expect(HasInk(hdc, texts.remark->rcPos), "free text");
  // The text stamp fits its place to its text as it draws.
  Expect(texts.approved->rcPos.right > 150 && HasInk(hdc, texts.approved->rcPos), "text stamp");
  Expect(GetPixel(hdc, 235, 5) == kWhite && GetPixel(hdc, 235, 75) == kWhite, "untouched corner");

  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  dc.SelectObject(previous);
  dc.DeleteDC();
  DeleteObject(bitmap);
  if (failures != 0) return 1;
  std::puts("uao consumer: every kind drawn");
  return 0;
}
