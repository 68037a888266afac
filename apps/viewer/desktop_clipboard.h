// Annotations on the desktop's clipboard, so that viewers in other processes can paste them:
// the memory block of the document's blob functions, as text ("uao-annotations:" and the
// block's bytes in hexadecimal), beside the block itself on the process's own clipboard.
#pragma once

#include <optional>

#include "platform/win/types.h"

namespace uao::viewer {

// Puts a copy of the block's bytes on the desktop's clipboard; false when it cannot.
bool PutOnDesktop(HGLOBAL block);

// What the desktop's clipboard holds: a new block (the caller's) with annotations copied
// there; null when it holds anything else; nothing when it holds no text at all, so the
// process's own clipboard is asked instead.
std::optional<HGLOBAL> TakeFromDesktop();

}  // namespace uao::viewer
