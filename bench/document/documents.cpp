/*
 * Builds the mixed annotation lists the benchmarks run over and turns a document into its stored
 * bytes. Fill derives kinds, texts and positions from the index alone, so equal counts give equal
 * mixes in any process. Store serializes into a memory file and reads it back into a vector, so a
 * document's list is filled first.
 */
#include "bench/document/documents.h"

#include <cstring>
#include <string>

#include "document/list.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

namespace uao::bench {

// Nine kinds in turn, with short texts and strokes of a few points, as a page of a
// reviewed document holds them.
void Fill(CObList& list, int count) {
  LOGFONTA font{};
  std::strcpy(font.lfFaceName, "Arial");
  font.lfHeight = -16;
  for (int i = 0; i < count; ++i) {
    CUAO* a = nullptr;
    CString text(("note " + std::to_string(i)).c_str());
    switch (i % 9) {
      case 0:
        a = new CUAOMark;
        break;
      case 1:
        a = new CUAOSticker(text, font);
        break;
      case 2: {
        auto* t = new CUAOText(&font, 0xFF);
        t->SetText(text);
        a = t;
        break;
      }
      case 3:
        a = new CUAOLine;
        break;
      case 4: {
        auto* s = new CUAOStroke;
        for (int p = 0; p < 8; ++p) s->arrPoint.Add(CPoint(p, i % 100 + p));
        a = s;
        break;
      }
      case 5: {
        auto* s = new CUAOTextStamp;
        s->strRawText = "Approved %d";
        s->strText = "Approved 1/2/2024";
        a = s;
        break;
      }
      case 6:
        a = new CUAOTextHighlight;
        break;
      case 7:
        a = new CUAOBookMark;
        break;
      default: {
        auto* s = new CUAOBmpStampWithMask;
        s->strName = text;
        a = s;
        break;
      }
    }
    // Item 1234 gets left 234, top 534, right 274 and bottom 554.
    a->rcPos = {i % 500, i % 700, i % 500 + 40, i % 700 + 20};
    list.AddTail(a);
  }
}

Bytes Store(CUAODoc& doc) {
  CMemFile file(64 * 1024);
  {
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    // Flushes the archive's buffer, so the length below is complete.
    ar.Close();
  }
  Bytes out(static_cast<size_t>(file.GetLength()));
  // Writing left the position at the end, where Read would find nothing.
  file.SeekToBegin();
  file.Read(out.data(), static_cast<UINT>(out.size()));
  return out;
}

}  // namespace uao::bench
