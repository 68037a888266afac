/*
 * Runs an object's Serialize over an in-memory file, strictly or inside a lenient-records scope,
 * and reports how much input it left. The truncation check repeats the strict load on growing
 * prefixes.
 */
#include "tests/annotations/record_bytes.h"

#include <gtest/gtest.h>

#include "annotations/record.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

namespace uao::annotations::testing {

namespace {

size_t LoadFrom(CObject& object, const Bytes& bytes, bool lenient) {
  // The memory file wants a writable buffer, so it gets a private copy and the caller's const
  // bytes stay untouched.
  Bytes copy = bytes;
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  {
    CArchive ar(&file, CArchive::load);
    if (lenient) {
      LenientRecords scope(ar);
      object.Serialize(ar);
    } else {
      object.Serialize(ar);
    }
    // A loading archive reads ahead; Close gives the unread bytes back to the file, so the
    // position used below counts what Serialize consumed.
    ar.Close();
  }
  return static_cast<size_t>(file.GetLength() - file.GetPosition());
}

}  // namespace

size_t Load(CObject& object, const Bytes& bytes) { return LoadFrom(object, bytes, false); }

size_t LoadLenient(CObject& object, const Bytes& bytes) { return LoadFrom(object, bytes, true); }

void ExpectEveryCutRaisesEndOfFile(const std::function<std::unique_ptr<CObject>()>& make, const Bytes& record) {
  // Starts at zero bytes and stops one short of the full record, so an empty record checks
  // nothing.
  for (size_t size = 0; size < record.size(); ++size) {
    const std::unique_ptr<CObject> object = make();
    const Bytes cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size));
    try {
      Load(*object, cut);
      ADD_FAILURE() << "no exception with " << size << " of " << record.size() << " bytes";
      return;
    } catch (const CArchiveException& e) {
      if (e.m_cause != CArchiveException::endOfFile) {
        ADD_FAILURE() << "cause " << e.m_cause << " with " << size << " bytes";
        return;
      }
    }
  }
}

}  // namespace uao::annotations::testing
