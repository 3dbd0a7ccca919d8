# Makes the reference documentation and fails when Doxygen warned about anything (an
# undocumented export, a parameter the comment names wrongly, a broken reference) or when
# the reference it made lacks the page of a header or the entry of an export or record.
# -DDOXYGEN -DDOXYFILE -DOUTPUT -DPYTHON -DSOURCE_DIR
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND ${DOXYGEN} ${DOXYFILE} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${rc}):\n${err}")
endif()
file(READ ${OUTPUT}/warnings.txt warnings)
string(STRIP "${warnings}" warnings)
if(warnings)
  message(FATAL_ERROR "the reference has gaps (document each in its public header):\n${warnings}")
endif()
execute_process(
  COMMAND ${PYTHON} ${SOURCE_DIR}/tests/docs/reference_entries.py
    --xml ${OUTPUT}/xml --html ${OUTPUT}/html
    --exports ZORUVU_API ${SOURCE_DIR}/include/zoruvu
    --exports ZP_API ${SOURCE_DIR}/platform/include/zoruvu_platform/control.h
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${out}")
endif()
message(STATUS "${out}reference documentation complete: ${OUTPUT}/html/index.html")
