// Reading caller-supplied DIB descriptions.
#pragma once

#include <memory>

#include "platform/gdi/device_context.h"
#include "platform/gdi/surface.h"

namespace uao::gdi {

// A surface over a caller's header and bits (not copied). With DIB_PAL_COLORS the colour table
// holds WORD indices into the DC's palette and is resolved to colours. Null when unsupported.
std::unique_ptr<Surface> WrapDib(const BITMAPINFO* info, const void* bits, UINT usage, const DeviceContext* dc);

// Bytes of the colour table that follows a header of this DIB.
size_t DibColorTableBytes(const BITMAPINFOHEADER& header, UINT usage);

}  // namespace uao::gdi
