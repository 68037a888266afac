#include <array>
#include <cstring>
#include <string_view>

#include "annotations/record.h"
#include "document/doc.h"
#include "document/list.h"
#include "document/list_block.h"
#include "host_bindings/support.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/afx/message_box.h"
#include "platform/afx/win_app.h"

using uao::document::Absorbing;
using uao::document::RaisingMemoryException;
using uao::document::ReadListBlock;
using uao::document::WriteListBlock;

namespace {

constexpr int kArchiveBuffer = 4096;

// The versions a file may carry, newest first; storing writes the first.
struct Version {
  std::string_view tag;
  bool storesNotified;
  // Whether the last prototype record is the masked stamp's rather than the plain stamp's.
  bool storesMaskedStamp;
};

constexpr std::array<Version, 3> kVersions = {{
    {"Rir file version 2003", true, true},
    {"Rir file version 98", true, false},
    {"Rir file version 1", false, false},
}};

// Byte for byte, case and embedded zero bytes included.
const Version* FindVersion(const CString& tag) {
  const std::string_view read(static_cast<LPCSTR>(tag), static_cast<size_t>(tag.GetLength()));
  for (const Version& version : kVersions) {
    if (version.tag == read) return &version;
  }
  return nullptr;
}

// The prototype records after the flag, in file order.
std::array<CUAO*, 7> StoredPrototypes(CUAODoc& doc, const Version& version) {
  CUAO* stamp = version.storesMaskedStamp ? static_cast<CUAO*>(&doc.rirBmpStampWithMask) : &doc.rirBmpStamp;
  return {&doc.rirLine, &doc.rirMark, &doc.rirSticker, &doc.rirText, &doc.rirStroke, &doc.rirTextStamp, stamp};
}

// Every prototype, for saving and restoring what a reading may overwrite.
std::array<CUAO*, 8> AllPrototypes(CUAODoc& doc) {
  return {&doc.rirBmpStamp, &doc.rirTextStamp, &doc.rirBmpStampWithMask, &doc.rirLine, &doc.rirSticker, &doc.rirStroke,
          &doc.rirText,     &doc.rirMark};
}

void WriteDocument(CArchive& ar, CUAODoc& doc) {
  WriteListBlock(ar, doc.lstRir);
  const Version& newest = kVersions.front();
  ar << CString(newest.tag.data(), static_cast<int>(newest.tag.size()));
  ar << doc.bNotified;
  for (CUAO* prototype : StoredPrototypes(doc, newest)) prototype->Serialize(ar);
}

// prototypesReached, when given, is set once the reading starts to overwrite the prototypes.
void ReadDocument(CArchive& ar, CUAODoc& doc, bool* prototypesReached = nullptr) {
  ReadListBlock(ar, doc.lstRir);
  CString tag;
  ar >> tag;
  const Version* version = FindVersion(tag);
  if (version == nullptr) AfxThrowFileException(CFileException::invalidFile, -1, nullptr);
  if (version->storesNotified) {
    ar >> doc.bNotified;
  } else {
    doc.bNotified = 1;
  }
  // As the format has always been read: the prototypes' raw fields beyond the end of the
  // data keep their values, and only a string, count or tag read there fails.
  const uao::annotations::LenientRecords lenient(ar);
  if (prototypesReached != nullptr) *prototypesReached = true;
  for (CUAO* prototype : StoredPrototypes(doc, *version)) prototype->Serialize(ar);
}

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
      WriteDocument(ar, *this);
    } else {
      ReadDocument(ar, *this);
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
                        ReadDocument(ar, *this, &prototypesReached);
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

int CUAODoc::Find(const char* fileName, const char* text, int bMatchCase) {
  // The file's annotations live in a list of their own and go with it; the document is not
  // changed by a search.
  CUAOList found;
  FileToList(fileName, found);
  return found.Find(text, bMatchCase);
}
