# Every layer compiles once into an object library. A static library of the same
# objects lets tests and later layers link only what they stand on, and the
# installed libuao (shared and static) is assembled from the layers' objects. A layer that
# brings in what a headless host must not need (SDL2) names an installed library of its own
# with LIBRARY: its objects go there instead, and that library links libuao.

function(uao_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(UAO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# uao_layer(NAME SOURCES a.cpp ... [DEPENDS uao_x ...] [LIBRARIES ext ...] [LIBRARY lib])
# defines uao_NAME (static) over the objects of uao_NAME_objects.
function(uao_layer name)
  cmake_parse_arguments(ARG "" "LIBRARY" "SOURCES;DEPENDS;LIBRARIES" ${ARGN})
  set(obj uao_${name}_objects)
  add_library(${obj} OBJECT ${ARG_SOURCES})
  target_include_directories(${obj} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/generated>)
  target_link_libraries(${obj} PUBLIC ${ARG_DEPENDS} ${ARG_LIBRARIES})
  uao_warnings(${obj})

  add_library(uao_${name} STATIC $<TARGET_OBJECTS:${obj}>)
  target_include_directories(uao_${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/generated>)
  target_link_libraries(uao_${name} PUBLIC ${ARG_DEPENDS} ${ARG_LIBRARIES})

  if(ARG_LIBRARY)
    set_property(GLOBAL APPEND PROPERTY UAO_SEPARATE_LIBRARIES ${ARG_LIBRARY})
    set_property(GLOBAL APPEND PROPERTY UAO_${ARG_LIBRARY}_OBJECTS ${obj})
    set_property(GLOBAL APPEND PROPERTY UAO_${ARG_LIBRARY}_LIBRARIES ${ARG_LIBRARIES})
  else()
    set_property(GLOBAL APPEND PROPERTY UAO_LAYER_OBJECTS ${obj})
    set_property(GLOBAL APPEND PROPERTY UAO_LAYER_LIBRARIES ${ARG_LIBRARIES})
  endif()
endfunction()

function(uao_objects_of property out)
  get_property(objects GLOBAL PROPERTY ${property})
  set(sources "")
  foreach(obj IN LISTS objects)
    list(APPEND sources $<TARGET_OBJECTS:${obj}>)
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The installed libraries: libuao (shared and static) from every layer's objects but those of
# the separate libraries, and one shared library for each of those (uao::display_sdl for the
# layer display_sdl), linking libuao. Installed libraries find each other beside themselves.
function(uao_assemble_library)
  uao_objects_of(UAO_LAYER_OBJECTS sources)
  get_property(libraries GLOBAL PROPERTY UAO_LAYER_LIBRARIES)
  if(libraries)
    list(REMOVE_DUPLICATES libraries)
  endif()

  add_library(uao SHARED ${sources})
  add_library(uao_static STATIC ${sources})
  set_target_properties(uao PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  set_target_properties(uao_static PROPERTIES OUTPUT_NAME uao)
  foreach(lib uao uao_static)
    target_include_directories(${lib} PUBLIC
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/uao>)
    target_link_libraries(${lib} PRIVATE ${libraries})
    target_compile_features(${lib} PUBLIC cxx_std_20)
  endforeach()
  add_library(uao::uao ALIAS uao)
  add_library(uao::uao_static ALIAS uao_static)

  get_property(separate GLOBAL PROPERTY UAO_SEPARATE_LIBRARIES)
  if(separate)
    list(REMOVE_DUPLICATES separate)
  endif()
  foreach(name IN LISTS separate)
    uao_objects_of(UAO_${name}_OBJECTS objects)
    get_property(external GLOBAL PROPERTY UAO_${name}_LIBRARIES)
    # uao_<name> is the layer's static library; the installed one is uao_<name>_shared.
    set(target uao_${name}_shared)
    add_library(${target} SHARED ${objects})
    set_target_properties(${target} PROPERTIES
      OUTPUT_NAME uao_${name} EXPORT_NAME ${name}
      VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
      INSTALL_RPATH "$ORIGIN")
    # The separate layers' public headers include their libraries' headers (SDL.h).
    target_link_libraries(${target} PUBLIC uao ${external})
    add_library(uao::${name} ALIAS ${target})
  endforeach()
endfunction()

# uao_test(NAME SOURCES a_test.cpp ... DEPENDS uao_x ...): one GoogleTest program,
# run from the source tree so inputs are found beside the tests.
# LABELS names ctest labels for every case (the tsan preset runs the label threads).
function(uao_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE UAO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  uao_warnings(${name})
  # Parameterised cases are named by their name generators; the value gtest appends to a
  # name would otherwise be printed as raw bytes, with addresses that change every build.
  set(labels "")
  if(ARG_LABELS)
    set(labels PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${labels})
endfunction()
