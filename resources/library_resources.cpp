/*
 * Enters the library's resources into the table through one ordinary call.
 */
#include "resources/library_resources.h"

namespace uao::resources {

void RegisterLibraryResources() { RegisterPlaceholderBitmap(); }

}  // namespace uao::resources
