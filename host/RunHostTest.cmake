# cmake -DHOST=xhost -DASSETS=dir -DWORK=dir -P RunHostTest.cmake
file(REMOVE_RECURSE ${WORK})

execute_process(COMMAND ${HOST} --assets ${ASSETS} --sdcard ${WORK}/sdcard --out ${WORK}/out
                        --size 640x360 --portrait --frames 6 --save-every 3 --debug 2
                        --background-at 2 --foreground-at 4
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "xhost exited with ${result}")
endif()
foreach(frame 000003 000006)
  set(png ${WORK}/out/frame_${frame}.png)
  if(NOT EXISTS ${png})
    message(FATAL_ERROR "no ${png}")
  endif()
  file(READ ${png} signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${png} is not a PNG (${signature})")
  endif()
endforeach()

set(bad_lines "--size 0x360" "--size 640" "--frames abc" "--frames 0" "--debug 4" "--save-every -1"
              "--bogus" "--out" "--background-at 1x")
foreach(shown IN LISTS bad_lines)
  separate_arguments(args UNIX_COMMAND "${shown}")
  execute_process(COMMAND ${HOST} ${args} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE usage)
  if(NOT result EQUAL 2 OR NOT usage MATCHES "usage: xhost")
    message(FATAL_ERROR "'xhost ${shown}' gave ${result} instead of 2 with the usage")
  endif()
endforeach()
