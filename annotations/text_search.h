// The text search and comparison of the kinds that carry texts.
#pragma once

#include "platform/afx/string.h"

namespace uao::annotations {

// 1 when `sub` occurs in `text` at a character boundary, else 0. Without bMatchCase both are
// upper-cased first, double-byte characters of the code page left alone. An empty `sub` is
// found in every text; a null one in none.
int FindInText(const CString& text, const char* sub, int bMatchCase);

// Whether two texts are the same multi-byte string (_mbscmp: up to the first NUL).
bool SameText(const CString& a, const CString& b);

}  // namespace uao::annotations
