# zoruvu_add_resources(<target> <script.rc>...)
#
# Compiles each Windows resource script into the target with zoruvu-rc, so that the
# program's FindResourceA, LoadBitmapA, LoadImageA, LoadStringA, LoadIconA and LoadCursorA
# find its bitmaps, icons, cursors, string tables and data. The scripts see the target's
# include folders and compile definitions, as Windows' resource compiler sees the
# project's; the script is compiled again when it, a file it includes or a file it names
# changes. On Windows the scripts go to the system's resource compiler instead.
function(zoruvu_add_resources target)
  if(WIN32)
    target_sources(${target} PRIVATE ${ARGN})
    return()
  endif()
  set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  set(defines "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  set(platform_headers "")
  if(ZORUVU_PLATFORM_WIN32_INCLUDE_DIR)
    set(platform_headers "-I${ZORUVU_PLATFORM_WIN32_INCLUDE_DIR}")
  endif()
  foreach(script ${ARGN})
    get_filename_component(script_path "${script}" ABSOLUTE)
    get_filename_component(script_name "${script}" NAME_WE)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/zoruvu_resources/${target}/${script_name}_rc.cpp")
    set(depfile_args "")
    if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.20)
      set(depfile_args DEPFILE "${output}.d")
      set(depfile_flag --depfile "${output}.d")
    endif()
    add_custom_command(OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/zoruvu_resources/${target}"
      COMMAND zoruvu::zoruvu-rc "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
              "$<$<BOOL:${defines}>:-D$<JOIN:${defines},;-D>>" ${platform_headers}
              ${depfile_flag} -o "${output}" "${script_path}"
      DEPENDS "${script_path}" zoruvu::zoruvu-rc
      ${depfile_args}
      COMMAND_EXPAND_LISTS
      COMMENT "Compiling resources ${script}"
      VERBATIM)
    target_sources(${target} PRIVATE "${output}")
  endforeach()
endfunction()
