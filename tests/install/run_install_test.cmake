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

# A Win32 program: its own #include <windows.h> and the like resolve with the package's
# flags alone (and hide none of the host's headers), it starts at WinMain with the
# arguments as Windows gives them, and its resource script is compiled in, through
# find_package and zoruvu_add_resources, and through pkg-config and zoruvu-rc.
set(program_dir ${HOST_DIR}/../win32_program)
set(arguments plain "two words" "say \"hi\"")
# What the program prints: the command line after its name, quoted as Windows quotes it.
set(expected_output "instance is the module: yes
previous instance: none
command line: [plain \"two words\" \"say \\\"hi\\\"\"]
show: 1
string: hello from the string table
bitmap: 3 x 2
")
function(run_win32_program program)
  execute_process(COMMAND ${program} ${arguments} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL expected_output)
    message(FATAL_ERROR "${program} ended with ${rc}:\n${out}${err}\nexpected:\n${expected_output}")
  endif()
endfunction()
run(${CMAKE_COMMAND} -S ${program_dir} -B ${WORK_DIR}/win32_program -DCMAKE_PREFIX_PATH=${PREFIX} ${flags})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/win32_program)
run_win32_program(${WORK_DIR}/win32_program/win32_program)
run(c++ -std=c++20 ${sflags} -c ${program_dir}/includes_only.cpp -o ${WORK_DIR}/includes_only.o ${pc})
run(${PREFIX}/bin/zoruvu-rc -o ${WORK_DIR}/win32_program_rc.cpp ${program_dir}/win32_program.rc)
run(c++ -std=c++20 ${sflags} ${program_dir}/win32_program.cpp ${WORK_DIR}/win32_program_rc.cpp
  -o ${WORK_DIR}/win32_program_pc ${pc})
run_win32_program(${WORK_DIR}/win32_program_pc)
# A program written from Win32's documented behaviour of the calls a game makes beside the
# library's: it includes only <windows.h>, <ddraw.h>, <mmsystem.h> and <zoruvu/zoruvu.h>,
# builds with pkg-config's flags alone and checks each group of calls; OutputDebugStringA
# reaches standard error.
set(port_check_files ${WORK_DIR}/port_check_files)
file(MAKE_DIRECTORY ${port_check_files})
run(c++ -std=c++20 ${sflags} ${HOST_DIR}/../port_check/port_check.cpp -o ${WORK_DIR}/port_check ${pc})
execute_process(COMMAND ${WORK_DIR}/port_check ${port_check_files} "two words"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "port check: a line for the debugger\n" OR
   NOT err MATCHES "port check: every group passed\n")
  message(FATAL_ERROR "port_check ended with ${rc}:\n${out}${err}")
endif()
file(GLOB sdk_headers RELATIVE ${PREFIX}/include/zoruvu_platform/win32 ${PREFIX}/include/zoruvu_platform/win32/*)
foreach(header ${sdk_headers})
  file(WRITE ${WORK_DIR}/shadow.cpp "#include <${header}>\n")
  execute_process(COMMAND c++ -E ${WORK_DIR}/shadow.cpp RESULT_VARIABLE found OUTPUT_QUIET ERROR_QUIET)
  if(found EQUAL 0)
    message(FATAL_ERROR "the host has a <${header}> of its own, which the package's flags would hide")
  endif()
endforeach()

# Each standalone example, built on its own against the installed package, as a user who
# copied its folder would.
foreach(example ${EXAMPLES})
  run(${CMAKE_COMMAND} -S ${EXAMPLES_DIR}/${example} -B ${WORK_DIR}/${example}
    -DCMAKE_PREFIX_PATH=${PREFIX} ${flags})
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/${example})
  run(${WORK_DIR}/${example}/${example} ${EXAMPLES_DIR}/assets ${WORK_DIR}/${example}.bmp)
endforeach()
foreach(example ${DIRECTDRAW_EXAMPLES})
  run(${CMAKE_COMMAND} -S ${EXAMPLES_DIR}/${example} -B ${WORK_DIR}/${example}
    -DCMAKE_PREFIX_PATH=${PREFIX} ${flags})
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/${example})
  run(${WORK_DIR}/${example}/${example} -frames 3)
endforeach()
