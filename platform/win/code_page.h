// The process's ANSI code page and the conversions between its multi-byte text and Unicode.
//
// Supported code pages: 1252 (Western), 932 (Japanese), 936 (Simplified Chinese), 949 (Korean),
// 950 (Traditional Chinese) and 65001 (UTF-8). The ANSI code page starts as the value of the
// environment variable UAO_CODEPAGE when that names a supported code page, else 1252.
//
// Conversions follow the documented return conventions: the number of units written, the
// number needed when the output size is 0, and 0 on failure (unsupported code page, bad
// arguments, output too small, or invalid input under MB_ERR_INVALID_CHARS). Without that
// flag an invalid or truncated multi-byte sequence becomes U+FFFD. Characters that the code
// page cannot hold become the default character ('?' unless one is given); there is no
// best-fit mapping to look-alike characters.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPBOOL = BOOL*;

constexpr UINT CP_ACP = 0;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

UINT GetACP();
BOOL IsValidCodePage(UINT codePage);

BOOL IsDBCSLeadByte(BYTE c);
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE c);

// Steps over one character of ANSI text; a lead byte followed by the terminator counts alone.
LPSTR CharNextA(LPCSTR current);
LPSTR CharPrevA(LPCSTR start, LPCSTR current);

// Lengths of -1 mean "up to and including the terminator".
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int textBytes, LPWSTR out, int outChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int textChars, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);

namespace uao::win {

// Sets the process's ANSI code page; throws std::invalid_argument for an unsupported one.
void SetAnsiCodePage(UINT codePage);

std::u32string AnsiToUnicode(std::string_view text, UINT codePage = GetACP());
std::string AnsiToUtf8(std::string_view text, UINT codePage = GetACP());
// Characters the code page cannot hold become '?'.
std::string Utf8ToAnsi(std::string_view text, UINT codePage = GetACP());

}  // namespace uao::win
