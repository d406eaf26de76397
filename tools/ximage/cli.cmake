# The ximage program refuses what it cannot make, with exit 1 and at once: values
# out of range (a huge block used to paint for ever, large numbers overflowed), a
# folder or a FIFO given as the source.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/../common/RunTool.cmake)

# image(<expected exit code> <output regex> <source text>): ximage on that text.
function(image expected pattern text)
  file(WRITE ${WORK}/in.txt "${text}")
  run(${expected} "${pattern}" ${WORK}/in.txt ${WORK}/out.png)
endfunction()

run(2 "usage: ximage")
image(0 "" "size 4 4\nblock -4096 -4096 8192 8192 1 2 3\n")
image(1 "line 2: value 8193 is out of range" "size 4 4\nblock 0 0 8193 1 1 2 3\n")
image(1 "line 2: needs X Y W H" "size 4 4\nblock -4097 0 1 1 1 2 3\n")
image(1 "line 2: value 2000000000 is out of range" "size 4 4\nblock 0 0 2000000000 2000000000 1 2 3\n")
image(1 "line 2: value 9223372036854775807 is out of range"
      "size 4 4\nhgradient 9223372036854775807 0 4 4 0 0 0 0 9 9 9 9\n")
image(1 "line 1: value -99999999999999999999 is out of range" "size -99999999999999999999 4\n")

run(1 "is not a regular file" ${WORK} ${WORK}/out.png)
execute_process(COMMAND mkfifo ${WORK}/fifo.txt RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()
run(1 "fifo.txt is not a regular file" ${WORK}/fifo.txt ${WORK}/out.png)
