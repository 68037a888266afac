// Creates a document with a sticky note, a line and a text stamp through the interface's
// creation commands, saves it, opens it again and searches the file: annotate OUT.rir
#include <uao/page.h>
#include <uao/uao.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: annotate OUT.rir\n");
    return 2;
  }
  CUAODoc doc;
  // Each command puts its new annotation at the head of the list, with the prototype's look.
  doc.OnNewSticker();
  auto* note = static_cast<CUAOSticker*>(doc.lstRir.GetHead());
  note->strText = "Call the carrier\r\nabout invoice 1042";
  CRect notePlace(40, 40, 240, 90);
  note->SetPos(&notePlace);

  doc.rirLine.crColor = RGB(200, 0, 0);
  doc.rirLine.iPenWidth = 4;
  doc.rirLine.iArrowStyle = 1;
  doc.OnNewLine();
  CRect ends(240, 90, 400, 200);
  static_cast<CUAO*>(doc.lstRir.GetHead())->SetPos(&ends);

  doc.rirTextStamp.SetText("CHECKED");
  doc.OnNewTextStamp();
  CRect stampPlace(420, 40, 420, 40);
  static_cast<CUAO*>(doc.lstRir.GetHead())->SetPos(&stampPlace);

  if (auto saved = uao::SaveDocument(doc, argv[1]); !saved) {
    std::fprintf(stderr, "annotate: %s\n", saved.GetError().Message().c_str());
    return 1;
  }
  auto reopened = uao::OpenDocument(argv[1]);
  if (!reopened) {
    std::fprintf(stderr, "annotate: %s\n", reopened.GetError().Message().c_str());
    return 1;
  }
  std::printf("saved %d annotations, reopened %d\n", doc.lstRir.GetCount(), reopened->doc->lstRir.GetCount());
  // A search reads the file's list; the document itself is not touched.
  std::printf("\"invoice\": %s\n", doc.Find(argv[1], "invoice", 0) != 0 ? "found" : "not found");
  std::printf("\"INVOICE\", matching case: %s\n", doc.Find(argv[1], "INVOICE", 1) != 0 ? "found" : "not found");
  return 0;
}
