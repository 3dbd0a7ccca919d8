function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  message(STATUS "${out}")
endfunction()

file(REMOVE_RECURSE ${PREFIX} ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})

# zoruvu-view is installed with the library and finds it beside itself, without
# LD_LIBRARY_PATH.
if(TOOLS)
  execute_process(COMMAND ${PREFIX}/bin/zoruvu-view ${EXAMPLES_DIR}/assets/rocket.bmp
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "format: bitmap, loaded by vek_LoadBitmap")
    message(FATAL_ERROR "installed zoruvu-view: ${rc}\n${out}\n${err}")
  endif()
endif()

set(flags "")
if(SANITIZE)
  set(flags "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined")
endif()
run(${CMAKE_COMMAND} -S ${HOST_DIR} -B ${WORK_DIR}/cmake -DCMAKE_PREFIX_PATH=${PREFIX} ${flags})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake)
set(ENV{LD_LIBRARY_PATH} "${PREFIX}/lib")
run(${WORK_DIR}/cmake/zoruvu_host)

# The same program through pkg-config, as a Makefile user would build it.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} "${PREFIX}/lib/pkgconfig")
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs zoruvu OUTPUT_VARIABLE pc OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know zoruvu")
endif()
separate_arguments(pc UNIX_COMMAND "${pc}")
separate_arguments(sflags UNIX_COMMAND "${flags}")
string(REPLACE "-DCMAKE_CXX_FLAGS=" "" sflags "${sflags}")
run(c++ -std=c++20 ${sflags} ${HOST_DIR}/host.cpp -o ${WORK_DIR}/host_pc ${pc})
run(${WORK_DIR}/host_pc)

# Each standalone example, built on its own against the installed package, as a user who
# copied its folder would.
foreach(example ${EXAMPLES})
  run(${CMAKE_COMMAND} -S ${EXAMPLES_DIR}/${example} -B ${WORK_DIR}/${example}
    -DCMAKE_PREFIX_PATH=${PREFIX} ${flags})
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/${example})
  run(${WORK_DIR}/${example}/${example} ${EXAMPLES_DIR}/assets ${WORK_DIR}/${example}.bmp)
endforeach()
