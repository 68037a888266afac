// The support functions the annotations call: pictures as packed DIBs (opened from files,
// drawn, stored in archives), a line hit test, the clock, memory block copies and the
// localised texts of the string file.
#pragma once

#include <cstdint>

#include "host_bindings/codecs/open_dib.h"
#include "host_bindings/long_time.h"
#include "platform/afx/string.h"
#include "platform/win/types.h"

class CArchive;

// Draws the part (sx, sy, sw, sh) of the picture, counted from its top-left corner whatever
// the order of its rows, stretched into (x, y, w, h) of the device context with the raster
// operation, as StretchDIBits does. Nonzero when drawn; 0 for a null or invalid picture.
BOOL StretchDibBlt(HDC dc, int x, int y, int w, int h, HGLOBAL dib, int sx, int sy, int sw, int sh, DWORD rop);

// StretchDibBlt converts a picture that is not plain (run-length, bit fields, 16 bits,
// top-down, other headers) on every call. For a caller that draws it again and again: a new
// plain block, owned by the caller, that draws the same pixels; null when the picture is
// plain already (draw it as it is) or invalid.
HGLOBAL DecodeDibForDrawing(HGLOBAL dib);

// How many pictures this thread has converted to the plain form so far, for tests to see
// that a picture is not decoded again.
uint64_t DibDecodeCount();

// A new palette of the picture's colour table (the entries its header counts, at most 256);
// for a true-colour picture without a table, the 6 x 6 x 6 colour cube of the standard
// palette. The caller deletes it. Null for a null or invalid picture.
HPALETTE CreateDibPalette(HGLOBAL dib);

// A picture in an archive, as SaveDIBArchiveFile writes it and ReadDIBArchiveFile reads it:
//   DWORD n    the number of bytes that follow; 0 when there is no picture
//   n bytes    a BMP file: BITMAPFILEHEADER ("BM", bfSize = n, 0, 0, bfOffBits = 14 + the
//              header, masks and colour table) followed by the packed DIB exactly as held
//              (header, masks, colour table, pixel rows; not the block's slack beyond them)
// The length prefix lets a reader step over a picture it cannot decode.
constexpr DWORD kMaxArchivedDibBytes = (DWORD{1} << 30) + 4096;  // the largest picture the caps allow

// Writes the picture at the archive's position. A null or invalid block, or one beyond
// kMaxArchivedDibBytes, is written as n = 0 and FALSE is returned. The archive's exceptions
// pass on.
BOOL SaveDIBArchiveFile(HGLOBAL dib, CArchive& ar);

// Reads one picture into a new block owned by the caller, and leaves the archive right
// after the n bytes whatever they hold. A BMP file whose DIB is already plain (40-byte
// header, uncompressed 1, 4, 8, 24 or 32 bits, bottom-up, pixels right after the table) is
// taken byte for byte; any other BMP file is converted as OpenDIB converts it. Null when n
// is 0, larger than kMaxArchivedDibBytes (the bytes are skipped, never held), larger than
// the data left (the archive is then at its end), or the bytes are not a valid picture
// within the caps. Memory exhaustion raises CMemoryException, with the archive right after
// the n bytes. Failures of the archive's file other than its end pass on as their exceptions.
HGLOBAL ReadDIBArchiveFile(CArchive& ar);

// Nonzero when the point (x, y) lies on the line from (left, top) to (right, bottom) of *line
// drawn penWidth wide: when its distance from that segment is at most half the pen width, and
// never less than 2 so that thin lines can still be hit. A segment whose ends coincide is its
// one point. The distance is compared exactly, for any coordinates; a negative pen width
// counts as 0, and a null line is never hit.
BOOL PtInLine(RECT* line, int x, int y, int penWidth);

// A new moveable block with the bytes of block, which the caller frees with GlobalFree.
// Null for a null or invalid block and when memory is exhausted.
HGLOBAL CopyHandle(HGLOBAL block);

// The text of key in section of the string file (see host_bindings/string_file.h), converted
// from UTF-8 to the ANSI code page, with '?' for characters it cannot hold. When the file or
// the key is missing: defaultText, or the key itself when defaultText is empty.
//
// The file is the one the environment variable UAO_STRINGS names; without it,
// share/uao/strings.ini beside the directory of the library (or program) that holds this
// code, and in a build tree the source tree's resources/strings.ini. The file is read once
// and read again only when its name, size or modification time changes.
CString LoadStringFromFile(CString section, CString key, CString defaultText);
