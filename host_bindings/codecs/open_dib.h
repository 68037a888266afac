// The picture functions the bitmap stamps call: open a picture file as a packed DIB and read
// its header.
#pragma once

#include <string>

#include "platform/win/types.h"

// Reads a BMP, PNG, JPEG or TIFF file (told apart by content) into a new packed DIB owned by
// the caller; null when the file cannot be read or is not a valid picture (LastError says why).
HGLOBAL OpenDIB(const char* fileName);

// Copies the block's header into `header` (a 40-byte BITMAPINFOHEADER also for blocks with
// larger headers). Fails, leaving `header` zeroed, for a null or invalid block.
BOOL DibInfo(HGLOBAL dib, BITMAPINFOHEADER* header);

namespace uao::codecs {

// Why the last OpenDIB or DibInfo of this thread failed; empty after a success.
const std::string& LastError();

}  // namespace uao::codecs
