# cmake -DHOST=xhost -DASSETS=dir -DWORK=dir -P RunHostLaunchFailTest.cmake
# A game that cannot start fails: exit 1 and a message naming the file and the
# reason, for each way the edition's start files can be wrong.
file(REMOVE_RECURSE ${WORK})

# name | what is done to a copy of the edition | what the message must say
set(cases
    "no_assets|none|no assets folder .*/no_assets/assets"
    "ini_missing|remove Core/XRFVer.ini|Core/XRFVer.ini: missing or unreadable"
    "ini_empty|write Core/XRFVer.ini|Core/XRFVer.ini: empty"
    "ini_garbage|write Core/XRFVer.ini garbage without keys or sections|Core/XRFVer.ini: not an ini file"
    "ini_no_config|write Core/XRFVer.ini [Version]\nchannel=1\n|Core/XRFVer.ini: has no \\[Config\\] section"
    "bg_missing|remove Core/bg.png|Core/bg.png: missing or unreadable"
    "bg_corrupt|write Core/bg.png not a picture|Core/bg.png: not a picture that can be shown"
    "bg_empty|write Core/bg.png|Core/bg.png: ")

foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 change)
  list(GET fields 2 expected)
  set(assets ${WORK}/${name}/assets)
  if(NOT change STREQUAL "none")
    file(COPY ${ASSETS}/ DESTINATION ${assets})
    string(REGEX MATCH "^([a-z]+) ([^ ]+) ?(.*)$" parsed "${change}")
    set(path ${assets}/${CMAKE_MATCH_2})
    if(CMAKE_MATCH_1 STREQUAL "remove")
      file(REMOVE ${path})
    else()
      string(REPLACE "\\n" "\n" content "${CMAKE_MATCH_3}")
      file(WRITE ${path} "${content}")
    endif()
  endif()
  execute_process(COMMAND ${HOST} --assets ${assets} --sdcard ${WORK}/${name}/sdcard --out ${WORK}/${name}/out
                          --size 64x36 --frames 2
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE message)
  if(NOT result EQUAL 1)
    message(FATAL_ERROR "${name}: xhost exited with ${result} instead of 1\n${message}")
  endif()
  if(NOT message MATCHES "xhost: the application did not start.*${expected}")
    message(FATAL_ERROR "${name}: the message does not say '${expected}':\n${message}")
  endif()
  message(STATUS "${name}: ${message}")
endforeach()
