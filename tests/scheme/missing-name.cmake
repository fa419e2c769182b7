# A data directory whose vora.scm lacks a (vora) name ends start-up with
# the fatal error naming it.
set(copy ${BIN}/missing-name-data)
file(REMOVE_RECURSE ${copy})
file(COPY ${SRC}/data/ DESTINATION ${copy})
file(READ ${copy}/scm/vora.scm text)
string(REPLACE "(define type-name" "(define type-name-gone" text "${text}")
file(WRITE ${copy}/scm/vora.scm "${text}")
execute_process(COMMAND ${HOST} --datadir ${copy}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "exit status ${status}, not 1\n${out}${err}")
endif()
if(NOT err STREQUAL "fatal error: Uninitialized variable `type-name' in module (vora)\n")
  message(FATAL_ERROR "unexpected log:\n${err}")
endif()
