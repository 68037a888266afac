# Run by ctest as a script: installs BUILD_DIR into WORK_DIR/prefix, then configures, builds
# and runs the consumer once through find_package(uao) and once through pkg-config.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${rc}): ${command}\n${out}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

if(EXISTS ${SOURCE_DIR}/resources/strings.ini AND NOT EXISTS ${prefix}/${INSTALL_DATADIR}/uao/strings.ini)
  message(FATAL_ERROR "the string file was not installed to ${INSTALL_DATADIR}/uao/strings.ini")
endif()

# The consumer's output: the umbrella header's classes at work (see consumer/main.cpp).
set(expected "uao consumer: 22x12 at (-1,-1)\n")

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
    execute_process(COMMAND ${build}/${program} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
      message(FATAL_ERROR "${via}/${program}: exit ${rc}, printed '${out}', expected '${expected}'\n${err}")
    endif()
    message(STATUS "${via}/${program}: ${out}")
  endforeach()
endforeach()
