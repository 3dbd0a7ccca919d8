# Writes the import library of ZORUVU.dll from the export list the linker wrote for it.
#
# The DLL exports undecorated names (vek_BltFast), but a host compiled against the headers
# for 32-bit Windows imports the stdcall-decorated ones (vek_BltFast@0). The import library
# therefore lists the decorated names and maps each onto the DLL's undecorated export
# (dlltool --kill-at). On 32-bit Windows the export list also proves the conventions: every
# function and method is stdcall (decorated), every constructor and destructor thiscall
# (undecorated).
#
# Run with cmake -P and: LINKER_DEF (the linker's --output-def), DEF (the list to write),
# DLL_NAME, IMPORT_LIBRARY, DLLTOOL, CHECK_STDCALL (ON for 32-bit Windows).

# True when `symbol` is the mangled name of a constructor or destructor: a nested name
# (_ZN, then length-prefixed components) that ends in C1..C3 or D0..D2.
function(is_structor symbol out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT symbol MATCHES "^_ZN")
    return()
  endif()
  string(SUBSTRING "${symbol}" 3 -1 rest)
  while(rest MATCHES "^([0-9]+)")
    set(length ${CMAKE_MATCH_1})
    string(LENGTH "${CMAKE_MATCH_1}" digits)
    math(EXPR skip "${digits} + ${length}")
    string(SUBSTRING "${rest}" ${skip} -1 rest)
    if(rest MATCHES "^(C[1-3]|D[0-2])E")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endwhile()
endfunction()

file(STRINGS "${LINKER_DEF}" lines)
set(exports "")
set(faults "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line STREQUAL "EXPORTS" OR line MATCHES "^(LIBRARY|;)")
    continue()
  endif()
  # Forms the linker writes: "name @n DATA", "name @n", "name = name@bytes @n".
  if(line MATCHES "^([^ =]+) +@[0-9]+ +DATA$")
    string(APPEND exports "    ${CMAKE_MATCH_1} DATA\n")
    continue()
  endif()
  if(line MATCHES "^([^ =]+) += +([^ ]+) +@[0-9]+$")
    set(name ${CMAKE_MATCH_1})
    set(decorated ${CMAKE_MATCH_2})
    if(NOT decorated MATCHES "^${name}@[0-9]+$")
      message(FATAL_ERROR "export ${name} is bound to ${decorated}, not to its own decorated name")
    endif()
  elseif(line MATCHES "^([^ =]+) +@[0-9]+$")
    set(name ${CMAKE_MATCH_1})
    set(decorated ${name})
  else()
    message(FATAL_ERROR "unexpected line in ${LINKER_DEF}: ${line}")
  endif()
  if(CHECK_STDCALL)
    is_structor("${name}" structor)
    if(structor AND NOT decorated STREQUAL name)
      list(APPEND faults "${decorated}: a constructor or destructor must be thiscall, not stdcall")
    elseif(NOT structor AND decorated STREQUAL name)
      list(APPEND faults "${name}: an exported function or method must be stdcall")
    endif()
  endif()
  string(APPEND exports "    ${decorated}\n")
endforeach()

if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "ZORUVU.dll exports with the wrong calling convention:\n  ${faults}")
endif()
if(exports STREQUAL "")
  message(FATAL_ERROR "${LINKER_DEF} lists no exports")
endif()

file(WRITE "${DEF}" "LIBRARY ${DLL_NAME}\nEXPORTS\n${exports}")
execute_process(
  COMMAND "${DLLTOOL}" --kill-at --input-def "${DEF}" --dllname "${DLL_NAME}"
          --output-lib "${IMPORT_LIBRARY}.new"
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dlltool failed: ${err}")
endif()
file(RENAME "${IMPORT_LIBRARY}.new" "${IMPORT_LIBRARY}")
