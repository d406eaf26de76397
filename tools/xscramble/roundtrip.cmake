# Scrambles INPUT, checks that the result is marked and differs, de-scrambles it
# and checks that the original comes back; a second scramble must be refused.
file(MAKE_DIRECTORY ${WORK})
set(scrambled ${WORK}/scrambled)
set(plain ${WORK}/plain)

execute_process(COMMAND ${XSCRAMBLE} ${INPUT} ${scrambled} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scramble failed: ${rc}")
endif()
file(READ ${scrambled} marker LIMIT 4 HEX)
if(NOT marker STREQUAL "58454e43")  # "XENC"
  message(FATAL_ERROR "scrambled file lacks the marker: '${marker}'")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${INPUT} ${scrambled} RESULT_VARIABLE same)
if(same EQUAL 0)
  message(FATAL_ERROR "scrambled file equals its input")
endif()

execute_process(COMMAND ${XSCRAMBLE} -d ${scrambled} ${plain} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "de-scramble failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${INPUT} ${plain} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "round trip changed the file")
endif()

execute_process(COMMAND ${XSCRAMBLE} ${scrambled} ${WORK}/twice RESULT_VARIABLE rc ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "a marked file was scrambled again")
endif()
