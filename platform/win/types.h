// Windows data types with their Windows widths and layouts on LP64 Linux.
// Records that reach files, memory blocks or hosts keep their exact byte layout;
// the static_asserts below hold it.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using CHAR = char;
using WCHAR = char16_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using COLORREF = DWORD;
using ATOM = WORD;

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT_PTR = uintptr_t;
using INT_PTR = intptr_t;
using LONG_PTR = intptr_t;
using DWORD_PTR = uintptr_t;
using SIZE_T = size_t;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;

// BOOL is a 32-bit integer, so other nonzero values also count as true; test against FALSE rather
// than comparing with TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Handles are distinct opaque pointer types, so one kind cannot pass for another.
#define UAO_DECLARE_HANDLE(name) \
  struct name##__;               \
  using name = name##__*

// The structs behind the handles are left incomplete here, so a handle can be copied and compared
// but not dereferenced. Each one converts implicitly to HGDIOBJ or HANDLE, which are void*, while
// the way back needs a cast.
UAO_DECLARE_HANDLE(HWND);
UAO_DECLARE_HANDLE(HDC);
UAO_DECLARE_HANDLE(HPEN);
UAO_DECLARE_HANDLE(HBRUSH);
UAO_DECLARE_HANDLE(HFONT);
UAO_DECLARE_HANDLE(HBITMAP);
UAO_DECLARE_HANDLE(HPALETTE);
UAO_DECLARE_HANDLE(HRGN);
UAO_DECLARE_HANDLE(HCURSOR);
UAO_DECLARE_HANDLE(HICON);
UAO_DECLARE_HANDLE(HMENU);
UAO_DECLARE_HANDLE(HINSTANCE);
#undef UAO_DECLARE_HANDLE

using HANDLE = void*;
using HGLOBAL = HANDLE;
using HGDIOBJ = void*;
using HMODULE = HINSTANCE;

// Red takes the low byte: RGB(255, 128, 0) is 0x000080FF. The top byte stays zero, which leaves
// room for the palette tags below.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
// The top byte marks the value as a palette index instead of a colour: PALETTEINDEX(5) is
// 0x01000005. GetRValue and its siblings ignore that byte, so they would read the index as colour
// parts.
constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | i; }
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) { return 0x02000000u | RGB(r, g, b); }

constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Bits above the low 32 are dropped, so 0x12345678 gives 0x1234 whatever a 64-bit value holds
// above it. The result is unsigned: a packed -1 comes back as 65535 and needs a cast to SHORT to
// regain its sign.
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(uintptr_t v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(uintptr_t v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// Widening before the shift keeps a high word of 0x8000 or more out of the sign bit of int.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
// The DWORD is zero-extended, so MAKELPARAM(0, 0xFFFF) is the positive 0xFFFF0000 and not a
// negative 64-bit value.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct POINT {
  LONG x;
  LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
  LONG cx;
  LONG cy;
};
using LPSIZE = SIZE*;

// Counts the terminating null, which leaves 31 bytes for the name.
constexpr int LF_FACESIZE = 32;

// Five LONGs (20 bytes), eight BYTEs and the 32-byte name add up to 60 with no padding.
struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;
using LPLOGFONTA = LOGFONTA*;

// Blue comes first, the reverse of COLORREF. Copying a COLORREF over it byte for byte would swap
// red and blue.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // Positive for rows stored bottom-up, negative for top-down, so take the absolute value before
  // computing sizes.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Stands for a table of variable length, so sizeof(BITMAPINFO) covers one colour only. With 16
  // colours, header and table take 40 + 16 * 4 = 104 bytes.
  RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

// The file header of a BMP file: 14 bytes on disk with no padding.
#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;
  // Lies at offset 2 only because of the packing; natural alignment would move it to 4 and grow
  // the record to 16 bytes.
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  // Counted from the start of the file: with a 40-byte info header and 16 colours the pixels can
  // start at 14 + 40 + 64 = 118.
  DWORD bfOffBits;
};
#pragma pack(pop)

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  // 0 is Sunday, as in tm_wday, so it is copied without an offset.
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// A text position of the host's text viewer: copied and stored raw, never read inside.
struct SCCVWPOStag {
  // A byte array has an alignment of 1, so the record can sit at any offset in a raw block.
  BYTE bytes[16];
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

// LONG must not become the native long, which is 8 bytes on LP64 and would shift every record
// below that uses it.
static_assert(sizeof(BOOL) == 4 && sizeof(LONG) == 4 && sizeof(DWORD) == 4 && sizeof(COLORREF) == 4);
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*) && sizeof(LRESULT) == sizeof(void*));
static_assert(sizeof(RECT) == 16 && offsetof(RECT, top) == 4 && offsetof(RECT, right) == 8 &&
              offsetof(RECT, bottom) == 12);
static_assert(sizeof(POINT) == 8 && offsetof(POINT, y) == 4);
static_assert(sizeof(SIZE) == 8 && offsetof(SIZE, cy) == 4);
static_assert(sizeof(LOGFONTA) == 60);
static_assert(offsetof(LOGFONTA, lfWeight) == 16 && offsetof(LOGFONTA, lfItalic) == 20 &&
              offsetof(LOGFONTA, lfCharSet) == 23 && offsetof(LOGFONTA, lfPitchAndFamily) == 27 &&
              offsetof(LOGFONTA, lfFaceName) == 28);
static_assert(sizeof(RGBQUAD) == 4 && offsetof(RGBQUAD, rgbRed) == 2);
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(offsetof(BITMAPINFOHEADER, biWidth) == 4 && offsetof(BITMAPINFOHEADER, biPlanes) == 12 &&
              offsetof(BITMAPINFOHEADER, biBitCount) == 14 && offsetof(BITMAPINFOHEADER, biCompression) == 16 &&
              offsetof(BITMAPINFOHEADER, biSizeImage) == 20 && offsetof(BITMAPINFOHEADER, biClrUsed) == 32 &&
              offsetof(BITMAPINFOHEADER, biClrImportant) == 36);
static_assert(sizeof(BITMAPINFO) == 44 && offsetof(BITMAPINFO, bmiColors) == 40);
static_assert(sizeof(BITMAPFILEHEADER) == 14 && offsetof(BITMAPFILEHEADER, bfSize) == 2 &&
              offsetof(BITMAPFILEHEADER, bfOffBits) == 10);
static_assert(sizeof(SYSTEMTIME) == 16 && offsetof(SYSTEMTIME, wDay) == 6 && offsetof(SYSTEMTIME, wMilliseconds) == 14);
static_assert(sizeof(SCCVWPOStag) == 16);
