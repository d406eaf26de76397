# cmake -DHOST=xhost -DASSETS=dir -DWORK=dir -P RunHostTest.cmake
file(REMOVE_RECURSE ${WORK})

file(WRITE ${WORK}/touches.txt "# two fingers, the second lifted before the first\n"
                               "1 began 0 100 200\n1 began 1 500.5 300\n\n2 moved 0 120 210  # drag\n"
                               "3 cancelled 1 500 300\n5 ended 0 130 220\n")
execute_process(COMMAND ${HOST} --assets ${ASSETS} --sdcard ${WORK}/sdcard --out ${WORK}/out
                        --size 640x360 --portrait --frames 6 --save-every 3 --debug 2
                        --background-at 2 --foreground-at 4 --touches ${WORK}/touches.txt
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

# Touch scripts with one bad line each, and one that is not there.
set(bad_scripts "x began 0 1 2" "1 pressed 0 1 2" "1 began 0 1" "1 began 0 1 2 3" "1 began -1 1 2"
                "1 began 0 1 y" "-1 moved 0 1 2" "1 ended 0 nan 2" "1 began 0 1e9 2")
set(bad_lines "--touches ${WORK}/none.txt")
set(index 0)
foreach(script IN LISTS bad_scripts)
  math(EXPR index "${index} + 1")
  file(WRITE ${WORK}/bad${index}.txt "0 began 5 1 2\n${script}\n")
  list(APPEND bad_lines "--touches ${WORK}/bad${index}.txt")
endforeach()
list(APPEND bad_lines "--size 0x360" "--size 640" "--frames abc" "--frames 0" "--debug 4" "--save-every -1"
                      "--bogus" "--out" "--background-at 1x")
foreach(shown IN LISTS bad_lines)
  separate_arguments(args UNIX_COMMAND "${shown}")
  execute_process(COMMAND ${HOST} ${args} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE usage)
  if(NOT result EQUAL 2 OR NOT usage MATCHES "usage: xhost")
    message(FATAL_ERROR "'xhost ${shown}' gave ${result} instead of 2 with the usage")
  endif()
endforeach()
