# Run by ctest as a script: installs BUILD_DIR into WORK_DIR/prefix, then configures, builds
# and runs the consumers through find_package(uao), through CMake's pkg-config module and
# through a plain compiler command with pkg-config, as the README shows. Every program runs
# without LD_LIBRARY_PATH, and the headless ones link no display or audio library.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${rc}): ${command}\n${out}")
  endif()
endfunction()

# A program prints `expected` and finds the installed libraries by itself.
function(check_program program expected)
  execute_process(COMMAND ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "${program}: exit ${rc}, printed '${out}', expected '${expected}'\n${err}")
  endif()
  message(STATUS "${program}: ${out}")
endfunction()

# The libraries a headless host loads: libuao from the prefix, nothing that draws on a screen
# or plays sound.
function(check_headless program)
  execute_process(COMMAND ldd ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ldd ${program} failed: ${out}")
  endif()
  string(TOLOWER "${out}" lower)
  foreach(library sdl x11 xcb xext wayland pulse asound libdecor drm gbm)
    if(lower MATCHES "(^|[\n\t /])lib${library}[-.0-9a-z_]*\\.so")
      message(FATAL_ERROR "${program} loads lib${library}:\n${out}")
    endif()
  endforeach()
  if(lower MATCHES "not found")
    message(FATAL_ERROR "${program} misses a library:\n${out}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
unset(ENV{LD_LIBRARY_PATH})

if(EXISTS ${SOURCE_DIR}/resources/strings.ini AND NOT EXISTS ${prefix}/${INSTALL_DATADIR}/uao/strings.ini)
  message(FATAL_ERROR "the string file was not installed to ${INSTALL_DATADIR}/uao/strings.ini")
endif()

# The consumers' output: see consumer/main.cpp and consumer/sdl_main.cpp.
set(expected "uao consumer: every kind drawn\n")
set(expected_display "uao display consumer: SDL video started\n")
# The display driver starts SDL's video without a screen.
set(ENV{SDL_VIDEODRIVER} dummy)

set(ENV{PKG_CONFIG_PATH} "${prefix}/${INSTALL_LIBDIR}/pkgconfig")
foreach(via cmake pkgconfig)
  set(build ${WORK_DIR}/${via})
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    -DCMAKE_PREFIX_PATH=${prefix}
    -DUAO_VIA=${via})
  run(${CMAKE_COMMAND} --build ${build})
  file(STRINGS ${build}/programs.txt programs)
  foreach(program IN LISTS programs)
    check_program(${build}/${program} "${expected}")
    check_headless(${build}/${program})
  endforeach()
  check_program(${build}/display_consumer "${expected_display}")
endforeach()

# c++ -std=c++20 main.cpp $(pkg-config --cflags --libs uao) -o consumer, as the README has it.
execute_process(COMMAND pkg-config --cflags --libs uao RESULT_VARIABLE rc OUTPUT_VARIABLE flags
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config --cflags --libs uao failed")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS}")
set(plain ${WORK_DIR}/plain/consumer)
file(MAKE_DIRECTORY ${WORK_DIR}/plain)
run(${CXX_COMPILER} -std=c++20 ${extra} ${CONSUMER_DIR}/main.cpp ${flags} -o ${plain})
check_program(${plain} "${expected}")
check_headless(${plain})

# The README's example, built the same way from the installed prefix, finds the library too.
set(example ${WORK_DIR}/plain/render_page)
run(${CXX_COMPILER} -std=c++20 ${extra} ${SOURCE_DIR}/examples/render_page.cpp ${flags} -o ${example})
execute_process(COMMAND ${example} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err STREQUAL "usage: render_page PAGE ANNOTATIONS OUT.png [ZOOM]\n")
  message(FATAL_ERROR "${example}: exit ${rc}, printed '${err}'")
endif()
check_headless(${example})
