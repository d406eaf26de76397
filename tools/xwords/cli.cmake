# The xwords program: exit codes, the list of two words (one written with
# capitals and a CR LF line end), and words that are not UTF-8.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/words.txt "cd\r\n\nAB\n")
file(WRITE ${WORK}/text.txt "xab\n")
string(ASCII 255 bad)
file(WRITE ${WORK}/bad.txt "ok\n${bad}\n")

include(${CMAKE_CURRENT_LIST_DIR}/../common/RunTool.cmake)

run(2 "usage: xwords")
run(2 "usage: xwords" ${WORK}/words.txt)
run(2 "usage: xwords" --seed ${WORK}/words.txt ${WORK}/out.lst)
run(1 "no such|cannot|No such" ${WORK}/missing.txt ${WORK}/out.lst)
run(1 "line 2 is not UTF-8" ${WORK}/bad.txt ${WORK}/out.lst)

run(0 "" ${WORK}/words.txt ${WORK}/words.lst)
file(READ ${WORK}/words.lst list)
if(NOT list STREQUAL "225 2 2 1 218077665\n227 2 2 1 222574109\n")
  message(FATAL_ERROR "unexpected list: '${list}'")
endif()

run(0 "" --seed ${WORK}/words.txt ${WORK}/text.txt ${WORK}/seed.bin)
file(READ ${WORK}/seed.bin seed HEX)
# The list, a zero byte, then x, a, b as UTF-16LE.
if(NOT seed MATCHES "0a00780061006200$")
  message(FATAL_ERROR "unexpected seed: ${seed}")
endif()
