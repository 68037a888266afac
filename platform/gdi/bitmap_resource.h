// Bitmaps from the resources of a module (platform/win/resource.h).
#pragma once

#include "platform/win/resource.h"
#include "platform/win/types.h"

// A new bitmap holding the pixels and colour table of the module's bitmap resource, or null
// when the module has no such resource or its bytes are not an uncompressed packed DIB.
HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR name);
