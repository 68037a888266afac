// Uses the installed SDL2 display driver, which lives in a library of its own beside libuao.
#include <uao/uao.h>

#include <cstdio>

#include "platform/display/sdl_driver.h"

int main() {
  uao::display::SdlDriver driver;
  std::puts("uao display consumer: SDL video started");
  return 0;
}
