// Reads arbitrary bytes as an annotation file, through CUAODoc::Serialize and through
// CUAODoc::Load, then stores what was read and reads that back.
// Serialize may raise only the class library's exceptions; Load raises nothing and leaves a
// document it could not read as it was; a document read from a file the library wrote must
// store the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/doc.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/message_box.h"
#include "tests/support/store.h"

namespace {

using uao::testing::Store;

// Load shows its error through the message box; the sink counts instead of keeping boxes.
int g_loadErrors = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  static const bool counting = [] {
    uao::SetMessageBoxSink([](HWND, const CString&, const CString&, UINT) {
      ++g_loadErrors;
      return IDOK;
    });
    return true;
  }();
  static_cast<void>(counting);

  {
    CUAODoc doc;
    // The memory file only reads the bytes; it never writes into a fixed buffer it was given.
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    try {
      CArchive ar(&file, CArchive::load);
      doc.Serialize(ar);
      ar.Close();
    } catch (const CException&) {
    }
  }

  CUAODoc doc;
  const std::vector<BYTE> untouched = Store(doc);
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  g_loadErrors = 0;
  doc.Load(file);
  const std::vector<BYTE> first = Store(doc);
  if (g_loadErrors > 1 || doc.bModified != 0) std::abort();
  if (g_loadErrors == 1 && first != untouched) std::abort();

  CMemFile written(const_cast<BYTE*>(first.data()), static_cast<UINT>(first.size()));
  CUAODoc again;
  g_loadErrors = 0;
  again.Load(written);
  if (g_loadErrors != 0 || Store(again) != first) std::abort();
  return 0;
}
