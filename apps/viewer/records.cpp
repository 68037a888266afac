/*
 * Turns annotations and the document's prototypes into byte vectors and back by running the
 * archive code over memory files. Store and Load own the archive and buffer handling, and the
 * public functions pass them what to write or read.
 */
#include "apps/viewer/records.h"

#include <cstdlib>
#include <stdexcept>

#include "document/doc.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

namespace uao::viewer {
namespace {

// Runs `write` on a storing archive and hands back what it wrote.
template <class Write>
Bytes Store(Write write) {
  CMemFile file(4096);
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    // Closing flushes the archive's own buffer into the file; the length read below would
    // otherwise fall short.
    ar.Close();
  }
  const auto length = static_cast<size_t>(file.GetLength());
  // Detach hands the block over to this function, which copies it and must free it.
  BYTE* data = file.Detach();
  Bytes bytes(data, data + length);
  std::free(data);
  return bytes;
}

template <class Read>
void Load(const Bytes& bytes, Read read) {
  // The memory file only reads the buffer; it never writes into it.
  CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  read(ar);
  ar.Close();
  file.Detach();
}

// Saving and loading share this order. The records carry no class tags here, so changing the order
// would read bytes into the wrong prototype.
template <class F>
void EachPrototype(CUAODoc& doc, F f) {
  f(doc.rirBmpStamp);
  f(doc.rirTextStamp);
  f(doc.rirBmpStampWithMask);
  f(doc.rirLine);
  f(doc.rirSticker);
  f(doc.rirStroke);
  f(doc.rirText);
  f(doc.rirMark);
}

}  // namespace

Bytes StoreAnnotation(const CUAO& annotation) {
  return Store([&](CArchive& ar) { ar.WriteObject(&annotation); });
}

std::unique_ptr<CUAO> LoadAnnotation(const Bytes& bytes) {
  std::unique_ptr<CObject> object;
  Load(bytes, [&](CArchive& ar) { object.reset(ar.ReadObject(nullptr)); });
  auto* annotation = dynamic_cast<CUAO*>(object.get());
  if (annotation == nullptr) throw std::runtime_error("the stored bytes hold no annotation");
  // Ownership moves only once the cast has succeeded; until then the first pointer deletes an
  // object of another class.
  static_cast<void>(object.release());
  return std::unique_ptr<CUAO>(annotation);
}

Bytes StorePrototypes(CUAODoc& doc) {
  return Store([&](CArchive& ar) { EachPrototype(doc, [&](CUAO& p) { p.Serialize(ar); }); });
}

void LoadPrototypes(CUAODoc& doc, const Bytes& bytes) {
  Load(bytes, [&](CArchive& ar) { EachPrototype(doc, [&](CUAO& p) { p.Serialize(ar); }); });
}

}  // namespace uao::viewer
