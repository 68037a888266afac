# The SDL2 driver, a layer of its own beside the headless one: it is what brings SDL2 in.
find_package(SDL2 REQUIRED GLOBAL)
uao_layer(display_sdl
  SOURCES
    sdl_driver.cpp
  DEPENDS uao_user uao_gdi
  LIBRARIES SDL2::SDL2
  LIBRARY display_sdl)
