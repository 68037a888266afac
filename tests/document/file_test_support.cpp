#include "tests/document/file_test_support.h"

#include "annotations/base.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

namespace uao::document::testing {

namespace {

Bytes U16(WORD value) { return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)}; }

// BITMAPINFOHEADER of a 1 x 1 bottom-up uncompressed picture.
Bytes InfoHeader(WORD bitCount, DWORD sizeImage) {
  return Cat({U32(40), U32(1), U32(1), U16(1), U16(bitCount), U32(0), U32(sizeImage), U32(0), U32(0), U32(0), U32(0)});
}

// 40-byte header and one pixel row padded to four bytes.
Bytes TinyPictureDib() { return Cat({InfoHeader(24, 4), Hex("33 22 11 00")}); }
// 40-byte header, black and white colour table, one row.
Bytes TinyMaskDib() { return Cat({InfoHeader(1, 4), Hex("00 00 00 00 FF FF FF 00"), Hex("80 00 00 00")}); }

// The archive's form of a picture: the BMP file's length, then the BMP file.
Bytes PictureRecord(const Bytes& dib, DWORD pixelOffset) {
  const auto fileSize = static_cast<DWORD>(14 + dib.size());
  return Cat({U32(fileSize), Text("BM"), U32(fileSize), U16(0), U16(0), U32(14 + pixelOffset), dib});
}

}  // namespace

Bytes Base(COLORREF color, RECT rc, int penWidth, COLORREF textColor) {
  return Cat({U32(color), Raw(rc), U32(static_cast<DWORD>(penWidth)), U32(textColor)});
}

LOGFONTA DefaultFont() {
  LOGFONTA font{};
  MakeDefaultLogFont(&font);
  return font;
}

HGLOBAL TinyPicture() { return BlockOf(TinyPictureDib()); }
Bytes TinyPictureRecord() { return PictureRecord(TinyPictureDib(), 40); }
HGLOBAL TinyMask() { return BlockOf(TinyMaskDib()); }
Bytes TinyMaskRecord() { return PictureRecord(TinyMaskDib(), 48); }

Bytes NewDocumentTail() {
  const Bytes font = Raw(DefaultFont());
  const RECT origin{0, 0, 0, 0};
  return Cat({
      ArString("Rir file version 2003"),
      U32(1),
      // rirLine: arrow style 0
      Base(0xFF, kUnplaced, 2, 0),
      U32(0),
      // rirMark: yellow
      Base(0xFFFF, kUnplaced, 2, 0),
      // rirSticker: empty text, the font, the text colour again, bAutoAdjust 1
      Base(0xFFFF, kUnplaced, 2, 0xFF),
      ArString(""),
      font,
      U32(0xFF),
      U32(1),
      // rirText
      Base(0xFF, kUnplaced, 2, 0xFF),
      ArString(""),
      font,
      U32(0xFF),
      // rirStroke: no points before its base record
      Hex("00 00"),
      Base(0xFF, kUnplaced, 2, 0),
      // rirTextStamp: both texts empty, stamp value 0x8080
      Base(0xFF, kUnplaced, 2, 0xFF),
      ArString(""),
      ArString(""),
      font,
      U32(0xFF),
      U32(0x8080),
      // rirBmpStampWithMask: at the origin, no picture, empty names, no mask
      Base(0xFF, origin, 2, 0),
      U32(0),
      ArString(""),
      ArString(""),
      U32(0),
  });
}

void FillEveryKind(CObList& list) {
  list.AddTail(new CUAO);
  list.AddTail(new CUAOMark);
  list.AddTail(new CUAOTextHighlight);
  list.AddTail(new CUAOBookMark);
  CString text("a note of some length, longer than a short string keeps inline");
  LOGFONTA font{};
  list.AddTail(new CUAOSticker(text, font));
  auto* free = new CUAOText;
  free->SetText(text);
  list.AddTail(free);
  list.AddTail(new CUAOLine);
  auto* stroke = new CUAOStroke;
  for (int i = 0; i < 20; ++i) stroke->arrPoint.Add(CPoint(i, 2 * i));
  list.AddTail(stroke);
  auto* stamp = new CUAOTextStamp;
  stamp->SetText("stamped on %d at %t, with a text too long for inline storage");
  list.AddTail(stamp);
  auto* picture = new CUAOBmpStamp;
  picture->hDib = TinyPicture();
  list.AddTail(picture);
  auto* masked = new CUAOBmpStampWithMask;
  masked->hImage = TinyPicture();
  masked->hMask = TinyMask();
  list.AddTail(masked);
}

Bytes EveryKindFile() {
  CUAODoc doc;
  FillEveryKind(doc.lstRir);
  return StoredFile(doc);
}

Bytes StoredFile(CUAODoc& doc) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
  }
  Bytes out(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(out.data(), static_cast<UINT>(out.size()));
  return out;
}

void SerializeFrom(CUAODoc& doc, const Bytes& bytes) {
  Bytes copy = bytes;
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  CArchive ar(&file, CArchive::load);
  doc.Serialize(ar);
  ar.Close();
}

void LoadFrom(CUAODoc& doc, const Bytes& bytes) {
  Bytes copy = bytes;
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  doc.Load(file);
}

}  // namespace uao::document::testing
