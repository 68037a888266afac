/*
 * Registers the window classes of the built-in controls once per process; the function-local
 * static makes later calls do nothing.
 */
#include "platform/user/controls/controls.h"

namespace uao::user {

void RegisterControlClasses() {
  static const bool registered = [] {
    controls::RegisterEditClass();
    controls::RegisterButtonClass();
    controls::RegisterStaticClass();
    controls::RegisterComboBoxClass();
    controls::RegisterTrackbarClass();
    return true;
  }();
  static_cast<void>(registered);
}

}  // namespace uao::user
