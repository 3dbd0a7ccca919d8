# Runs one Windows program under Wine for ctest:
#   cmake -P run_windows.cmake PROGRAM [ARGS...]
# Expects the session of scripts/wine_session.sh (DISPLAY and WINEPREFIX). The program's
# output goes to a file beside it and is shown afterwards: the processes Wine starts for the
# session (services, the virtual desktop) outlive the program, and would keep a pipe to
# ctest open.
set(command "")
set(after_script -1)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_script GREATER_EQUAL 0 AND i GREATER after_script)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "-P")
    math(EXPR after_script "${i} + 1")
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "usage: cmake -P run_windows.cmake PROGRAM [ARGS...]")
endif()
list(GET command 0 program)

find_program(WINE wine)
if(NOT WINE)
  message(FATAL_ERROR "Wine is not installed: the Windows test programs cannot run "
    "(as root, scripts/deps.sh installs it)")
endif()
if(NOT DEFINED ENV{WINEPREFIX} OR NOT DEFINED ENV{DISPLAY})
  message(FATAL_ERROR "no Wine session: run the Windows tests inside "
    "scripts/wine_session.sh, which sets DISPLAY and WINEPREFIX")
endif()
set(log "${program}.log")
execute_process(COMMAND ${WINE} ${command}
  OUTPUT_FILE ${log} ERROR_FILE ${log}.err
  TIMEOUT 240
  RESULT_VARIABLE result)
file(READ ${log} output)
file(READ ${log}.err errors)
message("${output}${errors}")
if(NOT result STREQUAL "0")
  message(FATAL_ERROR "${program} under Wine: ${result}")
endif()
