# Runs zoruvu-view once and requires its exit status and output.
# -DCOMMAND=<program;args> -DSTATUS=<exit status> -DEXPECT=<regular expression on stdout>
# [-DJSON=ON: stdout must be one valid JSON document] [-DPYTHON=<python3>]
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc STREQUAL "${STATUS}")
  message(FATAL_ERROR "${COMMAND} ended with ${rc}, not ${STATUS}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not show: ${EXPECT}")
endif()
if(JSON)
  string(RANDOM LENGTH 12 name)
  set(document ${CMAKE_CURRENT_BINARY_DIR}/view_${name}.json)
  file(WRITE ${document} "${out}")
  execute_process(COMMAND ${PYTHON} -c "import json, sys; json.load(open(sys.argv[1], encoding='utf-8'))"
    ${document} RESULT_VARIABLE parsed ERROR_VARIABLE parse_error)
  file(REMOVE ${document})
  if(NOT parsed EQUAL 0)
    message(FATAL_ERROR "not a JSON document: ${parse_error}")
  endif()
endif()
