/*
 * Enters the placeholder bitmap and both dialog templates in one call.
 */
#include "resources/library_resources.h"

namespace uao::resources {

void RegisterLibraryResources() {
  RegisterPlaceholderBitmap();
  RegisterStickyNoteDialog();
  RegisterLineDialog();
}

}  // namespace uao::resources
