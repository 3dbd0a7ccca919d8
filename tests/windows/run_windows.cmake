# Runs one Windows program under Wine for ctest:
#   cmake -DPROGRAM=... -DLOG=... [-DARGS=a;b] -P run_windows.cmake
# Expects the session of scripts/wine_session.sh (DISPLAY and WINEPREFIX). The program's
# output goes to a file and is shown afterwards: the processes Wine starts for the session
# (services, the virtual desktop) outlive the program, and would keep a pipe to ctest open.
find_program(WINE wine)
if(NOT WINE)
  message(FATAL_ERROR "Wine is not installed: the Windows test programs cannot run "
    "(as root, scripts/deps.sh installs it)")
endif()
if(NOT DEFINED ENV{WINEPREFIX} OR NOT DEFINED ENV{DISPLAY})
  message(FATAL_ERROR "no Wine session: run the Windows tests inside "
    "scripts/wine_session.sh, which sets DISPLAY and WINEPREFIX")
endif()
execute_process(COMMAND ${WINE} ${PROGRAM} ${ARGS}
  OUTPUT_FILE ${LOG} ERROR_FILE ${LOG}.err
  TIMEOUT 240
  RESULT_VARIABLE result)
file(READ ${LOG} output)
file(READ ${LOG}.err errors)
message("${output}${errors}")
if(NOT result STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} under Wine: ${result}")
endif()
