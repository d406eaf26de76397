# cmake -DOUT=file -DFIRST=a -DSECOND=b -P ConcatFiles.cmake: OUT becomes the
# bytes of a followed by those of b.
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${FIRST} ${SECOND} OUTPUT_FILE ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot join ${FIRST} and ${SECOND} into ${OUT}")
endif()
