/*
 * Opens pictures and reads their headers, keeping the failure reason in a per-thread string that
 * each call clears first.
 */
#include "host_bindings/codecs/open_dib.h"

#include <cstring>

#include "host_bindings/codecs/codec_internal.h"
#include "host_bindings/codecs/error.h"
#include "host_bindings/codecs/image_io.h"

namespace {

thread_local std::string lastError;

}  // namespace

HGLOBAL OpenDIB(const char* fileName) {
  lastError.clear();
  return uao::codecs::ReadImageFile(fileName, &lastError);
}

BOOL DibInfo(HGLOBAL dib, BITMAPINFOHEADER* header) {
  lastError.clear();
  // Cleared before locking, which may throw.
  if (header != nullptr) std::memset(header, 0, sizeof *header);
  try {
    uao::codecs::LockedDib locked(dib);
    if (header != nullptr) std::memcpy(header, locked.bytes, sizeof *header);
    return TRUE;
  } catch (const uao::codecs::CodecError& e) {
    lastError = e.what();
    return FALSE;
  }
}

namespace uao::codecs {

// The reference follows later calls on this thread; copy it to keep a reason.
const std::string& LastError() { return lastError; }

}  // namespace uao::codecs
