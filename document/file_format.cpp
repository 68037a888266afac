#include <array>
#include <cstring>
#include <string_view>

#include "document/annotation_file.h"
#include "document/doc.h"
#include "document/list.h"
#include "document/list_block.h"
#include "host_bindings/support.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/afx/message_box.h"
#include "platform/afx/win_app.h"

using uao::document::Absorbing;
using uao::document::FileReader;
using uao::document::FileVersion;
using uao::document::PrototypeSlot;
using uao::document::RaisingMemoryException;
using uao::document::ReadDocument;
using uao::document::StoredPrototypes;
using uao::document::TailVisitor;
using uao::document::VersionRow;
using uao::document::WriteDocument;

namespace {

constexpr int kArchiveBuffer = 4096;

// Every prototype, for saving and restoring what a reading may overwrite.
std::array<CUAO*, 8> AllPrototypes(CUAODoc& doc) {
  return {&doc.rirBmpStamp, &doc.rirTextStamp, &doc.rirBmpStampWithMask, &doc.rirLine, &doc.rirSticker, &doc.rirStroke,
          &doc.rirText,     &doc.rirMark};
}

// The tail goes into the document's own members.
class DocumentTail : public TailVisitor {
 public:
  DocumentTail(CUAODoc& doc, bool* prototypesReached) : m_doc(doc), m_pPrototypesReached(prototypesReached) {}

  void Versioned(const VersionRow& row) override { m_prototypes = StoredPrototypes(m_doc, row.version); }
  void Notified(int bNotified) override { m_doc.bNotified = bNotified; }
  CUAO& Prototype(size_t index, const PrototypeSlot& /*slot*/) override {
    if (m_pPrototypesReached != nullptr) *m_pPrototypesReached = true;
    return *m_prototypes[index];
  }

 private:
  CUAODoc& m_doc;
  bool* m_pPrototypesReached;
  std::array<CUAO*, 7> m_prototypes{};
};

void ShowLoadError() {
  Absorbing([] {
    const CString caption = LoadStringFromFile("VEViz", "AFX_IDS_APP_TITLE", "");
    const CString text = LoadStringFromFile("VEViz", "IDS_ERR_ANNOTATIONFILE", "");
    CWnd* mainWnd = AfxGetMainWnd();
    MessageBoxA(mainWnd != nullptr ? mainWnd->GetSafeHwnd() : nullptr, text, caption, MB_OK);
  });
}

}  // namespace

void CUAODoc::Serialize(CArchive& ar) {
  RaisingMemoryException([&] {
    if (ar.IsStoring()) {
      WriteDocument(ar, *this, FileVersion::k2003);
    } else {
      FileReader reader(ar);
      ReadDocument(reader, *this);
    }
  });
}

void CUAODoc::Load(CFile& file) {
  // What a failed reading must give back: the list's length, the flag and the prototypes'
  // records (the reading overwrites nothing else).
  const int keptCount = lstRir.GetCount();
  const int keptNotified = bNotified;
  CMemFile saved;
  const bool prototypesSaved = Absorbing([&] {
    CArchive ar(&saved, CArchive::store);
    for (CUAO* prototype : AllPrototypes(*this)) prototype->Serialize(ar);
    ar.Close();
  });
  bool prototypesReached = false;
  const bool loaded = prototypesSaved && Absorbing([&] {
                        CArchive ar(&file, CArchive::load, kArchiveBuffer);
                        FileReader reader(ar);
                        ReadDocument(reader, *this, &prototypesReached);
                        ar.Close();
                      });
  if (loaded) {
    bModified = 0;
    return;
  }

  // The annotations the file added are new: nothing else refers to them.
  while (lstRir.GetCount() > keptCount) delete lstRir.RemoveTail();
  bNotified = keptNotified;
  // Prototypes the reading never touched keep their own blocks.
  if (prototypesReached) {
    Absorbing([&] {
      saved.SeekToBegin();
      CArchive ar(&saved, CArchive::load);
      for (CUAO* prototype : AllPrototypes(*this)) prototype->Serialize(ar);
      ar.Close();
    });
  }
  ShowLoadError();
}

void CUAODoc::FileToList(const char* fileName, CObList& list) { uao::document::ReadListFile(fileName, list, nullptr); }

namespace uao::document {

std::array<CUAO*, 7> StoredPrototypes(CUAODoc& doc, FileVersion version) {
  CUAO* stamp = version == FileVersion::k2003 ? static_cast<CUAO*>(&doc.rirBmpStampWithMask) : &doc.rirBmpStamp;
  return {&doc.rirLine, &doc.rirMark, &doc.rirSticker, &doc.rirText, &doc.rirStroke, &doc.rirTextStamp, stamp};
}

const VersionRow& ReadDocument(FileReader& reader, CUAODoc& doc, bool* prototypesReached) {
  ReadListBlock(reader, doc.lstRir);
  DocumentTail tail(doc, prototypesReached);
  return reader.ReadTail(tail);
}

void WriteDocument(CArchive& ar, CUAODoc& doc, FileVersion version) {
  const std::array<CUAO*, 7> prototypes = StoredPrototypes(doc, version);
  WriteAnnotationFile(ar, doc.lstRir, doc.bNotified, prototypes, version);
}

}  // namespace uao::document

int CUAODoc::Find(const char* fileName, const char* text, int bMatchCase) {
  // The file's annotations live in a list of their own and go with it; the document is not
  // changed by a search.
  CUAOList found;
  FileToList(fileName, found);
  return found.Find(text, bMatchCase);
}
