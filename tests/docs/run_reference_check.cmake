# Makes the reference documentation and fails when Doxygen warned about anything: an
# undocumented export, a parameter the comment names wrongly, a broken reference.
# -DDOXYGEN -DDOXYFILE -DOUTPUT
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
message(STATUS "reference documentation complete: ${OUTPUT}/html/index.html")
