# The xwave program: bad arguments exit 2, a description it cannot read or
# make exits 1 with the reason, a good one becomes a WAVE file.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/../common/RunTool.cmake)

file(WRITE ${WORK}/good.txt "rate 8000\ntone 440 0.001 1 0.5\n")
file(WRITE ${WORK}/bad.txt "# a click\ntone 440 0.1 2\n")
run(2 "usage: xwave")
run(2 "usage: xwave" ${WORK}/good.txt)
run(1 "no such|cannot|No such" ${WORK}/missing.txt ${WORK}/out.wav)
run(1 "bad.txt: line 2: tone needs" ${WORK}/bad.txt ${WORK}/out.wav)
run(1 "is not a regular file" ${WORK} ${WORK}/out.wav)
run(0 "" ${WORK}/good.txt ${WORK}/out.wav)
# 8 samples of 2 bytes after the 44-byte header.
file(SIZE ${WORK}/out.wav size)
file(READ ${WORK}/out.wav head LIMIT 12 HEX)
if(NOT size EQUAL 60 OR NOT head STREQUAL "524946463400000057415645")
  message(FATAL_ERROR "unexpected file: ${size} bytes, starting ${head}")
endif()
