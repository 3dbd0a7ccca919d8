# The fuzz targets, shared by the clang fuzz build (fuzz/CMakeLists.txt) and the replay tests
# of the test suites (fuzz/Replay.cmake): every fuzz/<name>_fuzz.cpp is target <name>.
function(zoruvu_fuzz_targets out)
  file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/*_fuzz.cpp)
  set(names)
  foreach(source ${sources})
    string(REGEX REPLACE "_fuzz\\.cpp$" "" name ${source})
    list(APPEND names ${name})
  endforeach()
  list(SORT names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# What a target's program needs besides its source: the library with its private headers,
# the platform's private headers, the test suites' support headers (support/...), and the
# library's float flags.
function(zoruvu_fuzz_target_setup program)
  target_include_directories(${program} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../platform ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests)
  target_compile_options(${program} PRIVATE ${ZORUVU_EXACT_FLOAT_FLAGS})
  target_link_libraries(${program} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zoruvu_static>")
endfunction()
