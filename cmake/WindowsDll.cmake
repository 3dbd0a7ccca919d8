# ZORUVU.dll: the library's own sources over the system's DirectDraw, GDI and OLE.
# Nothing of platform/ takes part, so the library can use only real Win32 names.
zoruvu_library_sources(ZORUVU_SOURCES)
add_library(zoruvu SHARED ${ZORUVU_SOURCES})
target_include_directories(zoruvu PUBLIC ${PROJECT_SOURCE_DIR}/include PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(zoruvu PRIVATE ZORUVU_BUILDING_LIBRARY)
target_compile_options(zoruvu PRIVATE -Wall -Wextra ${ZORUVU_EXACT_FLOAT_FLAGS})
zoruvu_isa_flags(zoruvu "${ZORUVU_SOURCES}")
set_target_properties(zoruvu PROPERTIES OUTPUT_NAME ZORUVU PREFIX "")

# The DLL exports undecorated names (--kill-at), and the linker lists them in a .def file
# with the decorated name each one came from. The import library the linker writes would
# carry only the undecorated names, which hosts compiled for 32-bit Windows never ask for
# (they import vek_BltFast@0), so it is replaced after the link by one made from that list:
# decorated import names bound to the undecorated exports. The same step checks the
# calling conventions of every export.
set(ZORUVU_LINKER_DEF ${CMAKE_CURRENT_BINARY_DIR}/ZORUVU.linker.def)
target_link_options(zoruvu PRIVATE -static-libgcc -static-libstdc++ -Wl,--kill-at
  -Wl,--no-undefined -Wl,--output-def,${ZORUVU_LINKER_DEF})
target_link_libraries(zoruvu PRIVATE ddraw gdi32 user32 kernel32 ole32 oleaut32 uuid dxguid)

if(NOT CMAKE_DLLTOOL)
  message(FATAL_ERROR "the toolchain file must name the target's dlltool (CMAKE_DLLTOOL)")
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(check_stdcall ON)
else()
  set(check_stdcall OFF)
endif()
add_custom_command(TARGET zoruvu POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DLINKER_DEF=${ZORUVU_LINKER_DEF}
    -DDEF=${CMAKE_CURRENT_BINARY_DIR}/ZORUVU.def -DDLL_NAME=ZORUVU.dll
    -DIMPORT_LIBRARY=$<TARGET_LINKER_FILE:zoruvu> -DDLLTOOL=${CMAKE_DLLTOOL}
    -DCHECK_STDCALL=${check_stdcall}
    -P ${PROJECT_SOURCE_DIR}/cmake/windows_import_library.cmake
  BYPRODUCTS ${CMAKE_CURRENT_BINARY_DIR}/ZORUVU.def
  COMMENT "Import library of ZORUVU.dll with the decorated import names"
  VERBATIM)

if(ZORUVU_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
