# Builds the Debian packages with CPack, checks what each holds and what it depends on,
# unpacks both into a scratch root and builds and runs the host program against that tree.
# -DBUILD_DIR -DWORK_DIR -DHOST_DIR -DVERSION [-DTOOLS=ON -DASSETS=<examples/assets>]
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(require_lines text)
  foreach(expected ${ARGN})
    if(NOT text MATCHES "${expected}")
      message(FATAL_ERROR "missing: ${expected}\nin:\n${text}")
    endif()
  endforeach()
endfunction()

function(forbid_lines text)
  foreach(unexpected ${ARGN})
    if(text MATCHES "${unexpected}")
      message(FATAL_ERROR "unexpected: ${unexpected}\nin:\n${text}")
    endif()
  endforeach()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
run(cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/packages)
file(GLOB runtime_deb ${WORK_DIR}/packages/libzoruvu_${VERSION}_*.deb)
file(GLOB dev_deb ${WORK_DIR}/packages/libzoruvu-dev_${VERSION}_*.deb)
file(GLOB tools_deb ${WORK_DIR}/packages/zoruvu-tools_${VERSION}_*.deb)
if(NOT runtime_deb OR NOT dev_deb OR (TOOLS AND NOT tools_deb))
  file(GLOB made ${WORK_DIR}/packages/*)
  message(FATAL_ERROR "expected libzoruvu, libzoruvu-dev (and with the tools zoruvu-tools) "
    "packages, CPack made: ${made}")
endif()

# The run-time package: the versioned library and nothing to build with.
run(dpkg-deb --contents ${runtime_deb})
set(contents "${run_output}")
require_lines("${contents}" "usr/lib/libzoruvu\\.so\\.0 -> " "usr/lib/libzoruvu\\.so\\.${VERSION}\n"
  "usr/share/doc/libzoruvu/copyright")
forbid_lines("${contents}" "usr/include" "usr/lib/libzoruvu\\.so\n" "\\.pc\n" "cmake" "usr/bin")
run(dpkg-deb --field ${runtime_deb} Depends)
require_lines("${run_output}" "libc6" "libstdc\\+\\+6" "libfreetype6" "libfontconfig1" "libpixman-1-0"
  "libpng16-16" "libjpeg62-turbo" "libgif7")

# The development package: headers, the link-time name, the CMake package and pkg-config.
run(dpkg-deb --contents ${dev_deb})
set(contents "${run_output}")
require_lines("${contents}"
  "usr/include/zoruvu/zoruvu\\.h" "usr/include/zoruvu_platform/control\\.h"
  "usr/lib/libzoruvu\\.so -> libzoruvu\\.so\\.0"
  "usr/lib/cmake/zoruvu/zoruvuConfig\\.cmake" "usr/lib/cmake/zoruvu/zoruvuTargets\\.cmake"
  "usr/lib/pkgconfig/zoruvu\\.pc"
  "usr/include/zoruvu_platform/win32/windows\\.h" "usr/include/zoruvu_platform/win32/ddraw\\.h"
  "usr/include/zoruvu_platform/win32/mmsystem\\.h" "usr/lib/libzoruvu_main\\.a" "usr/bin/zoruvu-rc"
  "usr/lib/cmake/zoruvu/ZoruvuResources\\.cmake"
  "usr/share/doc/libzoruvu-dev/porting\\.md" "usr/share/doc/libzoruvu-dev/pixels\\.md"
  "usr/share/doc/libzoruvu-dev/README\\.md" "usr/share/doc/libzoruvu-dev/copyright"
  "usr/share/doc/libzoruvu-dev/examples/keyed_bitmap/main\\.cpp"
  "usr/share/doc/libzoruvu-dev/examples/directdraw_sprites/sprites\\.rc"
  "usr/share/doc/libzoruvu-dev/examples/assets/rocket\\.bmp")
forbid_lines("${contents}" "libzoruvu\\.so\\.${VERSION}\n")
run(dpkg-deb --field ${dev_deb} Depends)
require_lines("${run_output}" "libzoruvu \\(= ${VERSION}\\)")

# The tools package: zoruvu-view alone, depending on the library of the same version.
if(TOOLS)
  run(dpkg-deb --contents ${tools_deb})
  set(contents "${run_output}")
  require_lines("${contents}" "usr/bin/zoruvu-view\n")
  forbid_lines("${contents}" "usr/lib" "usr/include")
  run(dpkg-deb --field ${tools_deb} Depends)
  require_lines("${run_output}" "libzoruvu \\(= ${VERSION}\\)" "libpng16-16" "libstdc\\+\\+6")
endif()

# Both unpacked into one root: a host builds through find_package and through pkg-config.
set(root ${WORK_DIR}/root)
run(dpkg-deb -x ${runtime_deb} ${root})
run(dpkg-deb -x ${dev_deb} ${root})
if(TOOLS)
  # Unpacked beside the library, zoruvu-view finds it and draws a sheet.
  run(dpkg-deb -x ${tools_deb} ${root})
  run(${root}/usr/bin/zoruvu-view ${ASSETS}/lantern.gif --mask ${ASSETS}/lantern_mask.gif
    --out ${WORK_DIR}/lantern.png)
  require_lines("${run_output}" "sheet: [^\n]*lantern.png \\([0-9]+ x [0-9]+, 12 panels\\)")
endif()
run(${CMAKE_COMMAND} -S ${HOST_DIR} -B ${WORK_DIR}/host -DCMAKE_PREFIX_PATH=${root}/usr)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/host)
set(ENV{LD_LIBRARY_PATH} "${root}/usr/lib")
run(${WORK_DIR}/host/zoruvu_host)
set(ENV{PKG_CONFIG_PATH} "${root}/usr/lib/pkgconfig")
run(pkg-config --cflags --libs zoruvu)
string(STRIP "${run_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(c++ -std=c++20 ${HOST_DIR}/host.cpp -o ${WORK_DIR}/host_pc ${flags})
run(${WORK_DIR}/host_pc)
# A program that starts at WinMain with a resource script, from the packages' tool and flags.
set(program_dir ${HOST_DIR}/../win32_program)
run(${root}/usr/bin/zoruvu-rc -o ${WORK_DIR}/win32_program_rc.cpp ${program_dir}/win32_program.rc)
run(c++ -std=c++20 ${program_dir}/win32_program.cpp ${WORK_DIR}/win32_program_rc.cpp
  -o ${WORK_DIR}/win32_program ${flags})
run(${WORK_DIR}/win32_program)
# The examples the development package carries build against it as they stand.
run(${CMAKE_COMMAND} -S ${root}/usr/share/doc/libzoruvu-dev/examples/directdraw_sprites
  -B ${WORK_DIR}/directdraw_sprites -DCMAKE_PREFIX_PATH=${root}/usr)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/directdraw_sprites)
run(${WORK_DIR}/directdraw_sprites/directdraw_sprites -frames 2)
message(STATUS "packages: ${runtime_deb} ${dev_deb}")
