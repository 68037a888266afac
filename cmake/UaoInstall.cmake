# Install rules: public headers under include/uao/ mirroring the source folders, the shared
# and static libuao, the shared libuao_display_sdl, the default string file, a CMake package
# (uao::uao, uao::uao_static, and the component display_sdl with uao::display_sdl) and
# uao.pc and uao-display-sdl.pc for pkg-config.
#
# Programs linked through pkg-config find the libraries without LD_LIBRARY_PATH: the .pc files
# add the library folder as a run path. A system install into a folder the dynamic linker
# searches (a prefix of /usr, or a folder listed in /etc/ld.so.conf.d followed by ldconfig)
# needs none and configures with -DUAO_PKGCONFIG_RPATH=OFF.
option(UAO_PKGCONFIG_RPATH "Add the library folder as a run path to the Libs of the pkg-config files" ON)

include(CMakePackageConfigHelpers)

set(UAO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/uao)
set(UAO_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Headers keep their folder, so the library's own includes ("platform/afx/string.h")
# resolve against include/uao just as they do against the source tree.
file(GLOB_RECURSE uao_public_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
  platform/*.h host_bindings/*.h annotations/*.h document/*.h trackers/*.h editor/*.h dialogs/*.h page/*.h
  interchange/*.h)
foreach(header IN LISTS uao_public_headers)
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/uao/${dir})
endforeach()
install(FILES include/uao/uao.h include/uao/page.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/uao)

install(TARGETS uao uao_static EXPORT uaoTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(TARGET uao_display_sdl_shared)
  install(TARGETS uao_display_sdl_shared EXPORT uaoDisplaySdlTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(EXPORT uaoDisplaySdlTargets NAMESPACE uao:: DESTINATION ${UAO_INSTALL_CMAKEDIR})
endif()

if(EXISTS ${PROJECT_SOURCE_DIR}/resources/strings.ini)
  install(FILES resources/strings.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/uao)
endif()

# External libraries the layers link, one line each: the imported target, the CMake package
# that defines it, and what pkg-config needs for a static link (a module, or linker flags).
# A layer that links a new imported target needs its line here.
function(uao_external target package)
  cmake_parse_arguments(ARG "" "PKGCONFIG;LIBS" "" ${ARGN})
  string(MAKE_C_IDENTIFIER ${target} key)
  set(UAO_EXTERNAL_${key} "${package};${ARG_PKGCONFIG};${ARG_LIBS}" PARENT_SCOPE)
endfunction()
uao_external(Iconv::Iconv Iconv)
uao_external(Threads::Threads Threads LIBS -pthread)
uao_external(Freetype::Freetype Freetype PKGCONFIG freetype2)
uao_external(Fontconfig::Fontconfig Fontconfig PKGCONFIG fontconfig)
uao_external(PNG::PNG PNG PKGCONFIG libpng)
uao_external(JPEG::JPEG JPEG PKGCONFIG libjpeg)
uao_external(TIFF::TIFF TIFF PKGCONFIG libtiff-4)
uao_external(SDL2::SDL2 SDL2 PKGCONFIG sdl2)
uao_external(qpdf::libqpdf qpdf PKGCONFIG libqpdf)
uao_external(pugixml::pugixml pugixml PKGCONFIG pugixml)

get_property(uao_libraries GLOBAL PROPERTY UAO_LAYER_LIBRARIES)
if(uao_libraries)
  list(REMOVE_DUPLICATES uao_libraries)
endif()
set(uao_packages "")
set(UAO_PC_REQUIRES_PRIVATE "")
set(UAO_PC_LIBS_PRIVATE "")
foreach(lib IN LISTS uao_libraries)
  if(lib MATCHES "::")
    string(MAKE_C_IDENTIFIER ${lib} key)
    if(NOT DEFINED UAO_EXTERNAL_${key})
      message(FATAL_ERROR "A layer links ${lib}: add a uao_external() line for it to cmake/UaoInstall.cmake")
    endif()
    list(GET UAO_EXTERNAL_${key} 0 package)
    list(GET UAO_EXTERNAL_${key} 1 module)
    list(GET UAO_EXTERNAL_${key} 2 flags)
    list(APPEND uao_packages ${package})
    if(module)
      list(APPEND UAO_PC_REQUIRES_PRIVATE ${module})
    endif()
    if(flags)
      list(APPEND UAO_PC_LIBS_PRIVATE ${flags})
    endif()
  elseif(lib MATCHES "^-" OR IS_ABSOLUTE "${lib}")
    list(APPEND UAO_PC_LIBS_PRIVATE ${lib})
  else()
    list(APPEND UAO_PC_LIBS_PRIVATE -l${lib})
  endif()
endforeach()
list(REMOVE_DUPLICATES uao_packages)
set(UAO_FIND_DEPENDENCIES "")
foreach(package IN LISTS uao_packages)
  string(APPEND UAO_FIND_DEPENDENCIES "find_dependency(${package})\n")
endforeach()
list(JOIN UAO_PC_REQUIRES_PRIVATE " " UAO_PC_REQUIRES_PRIVATE)
list(JOIN UAO_PC_LIBS_PRIVATE " " UAO_PC_LIBS_PRIVATE)

install(EXPORT uaoTargets NAMESPACE uao:: DESTINATION ${UAO_INSTALL_CMAKEDIR})
configure_package_config_file(cmake/uaoConfig.cmake.in ${PROJECT_BINARY_DIR}/uaoConfig.cmake
  INSTALL_DESTINATION ${UAO_INSTALL_CMAKEDIR})
# The soname carries the major version, so only the same major version is compatible.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/uaoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/uaoConfig.cmake ${PROJECT_BINARY_DIR}/uaoConfigVersion.cmake
  DESTINATION ${UAO_INSTALL_CMAKEDIR})

# The .pc file finds its prefix from its own place, so the tree can be installed anywhere
# (cmake --install --prefix) after configuring.
file(RELATIVE_PATH UAO_PC_TO_PREFIX /${UAO_INSTALL_PKGCONFIGDIR} /)
string(REGEX REPLACE "/$" "" UAO_PC_TO_PREFIX "${UAO_PC_TO_PREFIX}")
if(UAO_PKGCONFIG_RPATH)
  set(UAO_PC_RPATH "-Wl,-rpath,\${libdir} ")
else()
  set(UAO_PC_RPATH "")
endif()
configure_file(cmake/uao.pc.in ${PROJECT_BINARY_DIR}/uao.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/uao.pc DESTINATION ${UAO_INSTALL_PKGCONFIGDIR})
if(TARGET uao_display_sdl_shared)
  configure_file(cmake/uao-display-sdl.pc.in ${PROJECT_BINARY_DIR}/uao-display-sdl.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/uao-display-sdl.pc DESTINATION ${UAO_INSTALL_PKGCONFIGDIR})
endif()
