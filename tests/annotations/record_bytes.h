// Loading an annotation's record back from bytes, beside the shared helpers that build and
// store records.
#pragma once

#include <functional>
#include <memory>

#include "platform/afx/object.h"
#include "tests/support/bytes.h"

namespace uao::annotations::testing {

using uao::testing::ArString;
using uao::testing::Bytes;
using uao::testing::Cat;
using uao::testing::Hex;
using uao::testing::Store;
using uao::testing::U32;

// Serialize reads `bytes` into the object; returns how many bytes were left unread.
size_t Load(CObject& object, const Bytes& bytes);
// The same inside a lenient-records scope.
size_t LoadLenient(CObject& object, const Bytes& bytes);

// Loading every proper prefix of `record` into a fresh object raises
// CArchiveException::endOfFile (a gtest failure names the first prefix that does not).
void ExpectEveryCutRaisesEndOfFile(const std::function<std::unique_ptr<CObject>()>& make, const Bytes& record);

}  // namespace uao::annotations::testing
