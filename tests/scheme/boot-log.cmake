# At debug level the boot shows where vora.scm comes from and how long it
# took, once each; at the default level it writes nothing, and nothing
# lands under the home directory.
set(home ${BIN}/boot-log-home)
file(REMOVE_RECURSE ${home})
file(MAKE_DIRECTORY ${home})

execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home}
    XDG_CACHE_HOME=${home}/.cache ${HOST}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "0 passed, 0 failed\n"
    OR NOT err STREQUAL "")
  message(FATAL_ERROR "default boot: status ${status}\n${out}${err}")
endif()
file(GLOB_RECURSE written LIST_DIRECTORIES true ${home}/*)
if(written)
  message(FATAL_ERROR "written under the home directory: ${written}")
endif()

execute_process(COMMAND ${HOST} --loglevel debug
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "debug boot: status ${status}\n${out}${err}")
endif()
foreach(pattern "\n\\[${SRC}/data/scm/vora\\.scm\\]\n"
    "\nLoad vora\\.scm: [0-9]+\\.[0-9][0-9] seconds")
  string(REGEX MATCHALL "${pattern}" found "${err}")
  list(LENGTH found n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "${n} matches of ${pattern} in:\n${err}")
  endif()
endforeach()
