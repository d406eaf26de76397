# cmake -DHOST=xhost -DASSETS=dir -DWORK=dir -P RunHostTest.cmake
file(REMOVE_RECURSE ${WORK})

# Two fingers, the second lifted before the first, then the keys and the
# keyboard: the run ends one frame after the script's last step.
file(WRITE ${WORK}/touches.play "# two fingers, the second lifted before the first\n"
                                "wait frames 1\ntouch began 0 100 200\n  touch began 1 500.5 300\n\n"
                                "wait frames 1\ntouch moved 0 120 210  # drag\nwait frames 1\n"
                                "touch cancelled 1 500 300\nwait frames 2\ntouch ended 0 130 220\n"
                                "key back\nkey menu\ntext abc # typed\nkey delete\nkey enter\nwait frames 1\n")
execute_process(COMMAND ${HOST} --assets ${ASSETS} --sdcard ${WORK}/sdcard --out ${WORK}/out
                        --size 640x360 --portrait --frames 20 --save-every 3 --debug 2
                        --background-at 2 --foreground-at 4 --play ${WORK}/touches.play
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "xhost exited with ${result}")
endif()
foreach(frame 000003 000006 000007)
  set(png ${WORK}/out/frame_${frame}.png)
  if(NOT EXISTS ${png})
    message(FATAL_ERROR "no ${png}")
  endif()
  file(READ ${png} signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${png} is not a PNG (${signature})")
  endif()
endforeach()
file(READ ${WORK}/out/report.txt report)
if(NOT report MATCHES "outcome: the play reached its end\nframes drawn: 7\n" OR EXISTS ${WORK}/out/frame_000008.png)
  message(FATAL_ERROR "the play did not end one frame after its last step:\n${report}")
endif()

# Play scripts with one bad line each (line 2, after a good one): the host
# refuses them with the usage, naming the file, the line and the reason.
# line | what the message says
set(bad_scripts
    "wait|not wait frames N or wait state"
    "wait frames|not wait frames N"
    "wait frames 0|not wait frames N"
    "wait frames 10000001|not wait frames N"
    "wait frames x|not wait frames N"
    "wait frames 1 2|not wait frames N"
    "wait seconds 3|not wait frames N or wait state"
    "wait state|not a state name"
    "wait state GS_TOWN|not a state name \\(START, UPDATE_SETUP"
    "wait state gs_city|not a state name"
    "wait state GS_CITY 0|not wait state NAME \\[N\\]"
    "wait state GS_CITY 5 6|not wait state NAME \\[N\\]"
    "touch began 0 1|not touch began"
    "touch pressed 0 1 2|not touch began"
    "touch began 0 1 2 3|not touch began"
    "touch began 0 1 y|not touch began"
    "touch began -1 1 2|finger id or point out of range"
    "touch began 1000001 1 2|finger id or point out of range"
    "touch ended 0 nan 2|not touch began"
    "touch began 0 1e9 2|finger id or point out of range"
    "key|not key back"
    "key home|not key back"
    "key back back|not key back"
    "text|no text to type"
    "text   # nothing but a comment|no text to type"
    "pause now|nothing may follow pause"
    "resume 1|nothing may follow resume"
    "jump|unknown step jump"
    "3 began 0 1 2|unknown step 3")
set(bad_lines "--play ${WORK}/none.play|cannot read the play script .*none.play")
set(index 0)
foreach(entry IN LISTS bad_scripts)
  math(EXPR index "${index} + 1")
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 line)
  list(GET fields 1 reason)
  file(WRITE ${WORK}/bad${index}.play "touch began 5 1 2\n${line}\n")
  list(APPEND bad_lines "--play ${WORK}/bad${index}.play|bad${index}.play:2: ${reason}")
endforeach()
foreach(shown IN ITEMS "--size 0x360" "--size 640" "--frames abc" "--frames 0" "--debug 4" "--save-every -1"
                       "--bogus" "--out" "--background-at 1x" "--fps 1001" "--wait-limit 0" "--max-seconds 0"
                       "--touches ${WORK}/touches.play")
  list(APPEND bad_lines "${shown}|")
endforeach()
foreach(entry IN LISTS bad_lines)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 shown)
  list(LENGTH fields count)
  set(reason "")
  if(count GREATER 1)
    list(GET fields 1 reason)
  endif()
  separate_arguments(args UNIX_COMMAND "${shown}")
  execute_process(COMMAND ${HOST} ${args} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE usage)
  if(NOT result EQUAL 2 OR NOT usage MATCHES "usage: xhost" OR NOT usage MATCHES "xhost: [^\n]*${reason}")
    message(FATAL_ERROR "'xhost ${shown}' gave ${result} instead of 2 with '${reason}' and the usage:\n${usage}")
  endif()
endforeach()
