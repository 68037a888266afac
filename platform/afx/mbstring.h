// Multi-byte string functions over the process's ANSI code page.
//
// A character is one byte, or two when the first is a lead byte of the current code page
// (IsDBCSLeadByte) and a second byte follows. Case mapping changes single-byte letters only:
// ASCII everywhere and, in code page 1252, the Latin-1 letters as Windows maps them (so a
// trail byte that looks like a letter is never changed). Comparison orders by character
// codes, where a double-byte character's code is lead * 256 + trail.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/win/types.h"

int _mbscmp(const unsigned char* s1, const unsigned char* s2);
int _mbsicmp(const unsigned char* s1, const unsigned char* s2);
unsigned char* _mbsupr(unsigned char* s);
unsigned char* _mbslwr(unsigned char* s);
// The first match of sub in s that starts on a character boundary, or null; s when sub is empty.
unsigned char* _mbsstr(const unsigned char* s, const unsigned char* sub);
// The character after the one at p.
unsigned char* _mbsinc(const unsigned char* p);

namespace uao::afx::mbcs {

// The same rules over byte ranges that may hold any byte, for CString.

// Bytes (1 or 2) of the character that starts at text[i].
size_t CharSize(std::string_view text, size_t i);
int Compare(std::string_view a, std::string_view b, bool ignoreCase);
void MakeUpper(char* text, size_t length);
void MakeLower(char* text, size_t length);
// Byte index of the first match at a character boundary at or after start, or npos.
size_t Find(std::string_view text, std::string_view sub, size_t start);
// Whether the character text[i, i + size) is one of the characters of set.
bool InSet(std::string_view text, size_t i, size_t size, std::string_view set);

}  // namespace uao::afx::mbcs
