# ZORUVU.dll: the library's own sources over the system's DirectDraw, GDI and OLE.
# Nothing of platform/ takes part, so the library can use only real Win32 names.
zoruvu_library_sources(ZORUVU_SOURCES)
add_library(zoruvu SHARED ${ZORUVU_SOURCES})
target_include_directories(zoruvu PUBLIC ${PROJECT_SOURCE_DIR}/include PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(zoruvu PRIVATE ZORUVU_BUILDING_LIBRARY)
target_compile_options(zoruvu PRIVATE -Wall -Wextra)
zoruvu_isa_flags(zoruvu "${ZORUVU_SOURCES}")
set_target_properties(zoruvu PROPERTIES OUTPUT_NAME ZORUVU PREFIX "")
# Exports keep their stdcall decoration in the import library and lose it in the DLL.
target_link_options(zoruvu PRIVATE -static-libgcc -static-libstdc++ -Wl,--kill-at
  -Wl,--no-undefined)
target_link_libraries(zoruvu PRIVATE ddraw gdi32 user32 kernel32 ole32 oleaut32 uuid dxguid)
