// The code page is not stored in an annotation file, so texts written as UTF-8 and read in
// another code page turn silently into mojibake. Commands that show or search texts note each
// text and warn once when one looks like UTF-8.
#pragma once

#include <string_view>

#include "platform/win/types.h"

namespace uao::rir {

// Remembers the text when its bytes are valid UTF-8 with at least one non-ASCII character and
// the code page is another: such bytes are rarely meant as text of the other code pages.
// Safe to call from several threads.
void NoteTextBytes(std::string_view bytes, UINT codePage);

// Prints "rir: warning: texts look like UTF-8; try --codepage 65001" on stderr once, when a
// noted text looked like UTF-8.
void WarnIfTextsLookLikeUtf8();

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace uao::rir
