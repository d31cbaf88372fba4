# Writes `kavel --list-components` to OUT.
execute_process(COMMAND "${KAVEL}" --list-components OUTPUT_FILE "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "kavel --list-components failed: ${result}")
endif()
