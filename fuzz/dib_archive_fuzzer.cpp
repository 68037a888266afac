// Pictures read from an archive: the input is read as records one after another. Every
// picture given back must be a valid plain DIB that comes back byte for byte through
// SaveDIBArchiveFile and ReadDIBArchiveFile; nothing may throw.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host_bindings/codecs/dib.h"
#include "host_bindings/support.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/win/global_memory.h"

namespace {

std::vector<uint8_t> BytesOf(HGLOBAL dib, size_t size) {
  const auto* p = static_cast<const uint8_t*>(GlobalLock(dib));
  std::vector<uint8_t> out(p, p + size);
  GlobalUnlock(dib);
  return out;
}

void CheckRoundTrip(HGLOBAL dib) {
  const auto layout = uao::codecs::ValidateDib(dib);
  if (!layout || layout->compression != BI_RGB || layout->TopDown() || layout->headerSize != 40) std::abort();
  CMemFile file;
  {
    CArchive out(&file, CArchive::store);
    if (!SaveDIBArchiveFile(dib, out)) std::abort();
    out.Close();
  }
  file.SeekToBegin();
  CArchive in(&file, CArchive::load);
  HGLOBAL again = ReadDIBArchiveFile(in);
  if (again == nullptr || GlobalSize(again) != layout->TotalBytes() ||
      BytesOf(again, layout->TotalBytes()) != BytesOf(dib, layout->TotalBytes()))
    std::abort();
  GlobalFree(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  // Each record takes at least its four-byte length, so this reaches the end of any input
  // the fuzzer makes.
  for (int record = 0; record < 64; ++record) {
    HGLOBAL dib = ReadDIBArchiveFile(ar);
    if (dib == nullptr) continue;
    CheckRoundTrip(dib);
    GlobalFree(dib);
  }
  return 0;
}
