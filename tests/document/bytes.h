// Global memory blocks made from bytes or read back, beside the shared helpers that build and
// store records.
#pragma once

#include "platform/win/types.h"
#include "tests/support/bytes.h"

namespace uao::document::testing {

using uao::testing::ArString;
using uao::testing::Bytes;
using uao::testing::Cat;
using uao::testing::Hex;
using uao::testing::NewClassTag;
using uao::testing::Store;
using uao::testing::Text;
using uao::testing::U32;

// A new moveable, shareable block holding the bytes; the caller frees it.
HGLOBAL BlockOf(const Bytes& bytes);
// The first `count` bytes of the block, or all of it.
Bytes BytesOf(HGLOBAL block, size_t count = static_cast<size_t>(-1));

}  // namespace uao::document::testing
