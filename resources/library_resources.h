// The library's own resources, found through the resource functions of platform/win under
// the module that holds the library (the program itself when it is linked statically).
#pragma once

#include "platform/win/types.h"

namespace uao::resources {

// The placeholder a bitmap stamp without a picture shows: 104 x 15, 4 bits per pixel.
inline constexpr WORD kPlaceholderBitmapId = 4000;

// Enters every resource of the library; calling it again changes nothing. The library's
// extension-module initialiser calls it, so a static link cannot drop the resources.
void RegisterLibraryResources();

void RegisterPlaceholderBitmap();
// The dialog templates 4001 and 4002 (dialog_ids.h).
void RegisterStickyNoteDialog();
void RegisterLineDialog();

}  // namespace uao::resources
