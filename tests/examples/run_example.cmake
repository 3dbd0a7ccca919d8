# Runs one example and requires both a zero exit code and the expected output.
# -DCOMMAND=<program;args> -DEXPECT=<regular expression>
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${COMMAND} ended with ${rc}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not show: ${EXPECT}")
endif()
