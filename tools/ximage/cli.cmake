# The ximage program refuses what it cannot make, with exit 1 and at once: values
# out of range (a huge block used to paint for ever, large numbers overflowed), a
# folder or a FIFO given as the source.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# run(<expected exit code> <output regex or ""> <source text or ""> args...)
function(run expected pattern text)
  if(text)
    file(WRITE ${WORK}/in.txt "${text}")
  endif()
  execute_process(COMMAND ${XIMAGE} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 30)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "ximage ${ARGN} on '${text}': exit ${rc}, expected ${expected}\n${out}${err}")
  endif()
  if(pattern AND NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "ximage ${ARGN}: output does not match '${pattern}':\n${out}${err}")
  endif()
endfunction()

set(png ${WORK}/out.png)
run(2 "usage: ximage" "")
run(0 "" "size 4 4\nblock -4096 -4096 8192 8192 1 2 3\n" ${WORK}/in.txt ${png})
run(1 "line 2: value 8193 is out of range" "size 4 4\nblock 0 0 8193 1 1 2 3\n" ${WORK}/in.txt ${png})
run(1 "line 2: needs X Y W H" "size 4 4\nblock -4097 0 1 1 1 2 3\n" ${WORK}/in.txt ${png})
run(1 "line 2: value 2000000000 is out of range" "size 4 4\nblock 0 0 2000000000 2000000000 1 2 3\n"
    ${WORK}/in.txt ${png})
run(1 "line 2: value 9223372036854775807 is out of range"
    "size 4 4\nhgradient 9223372036854775807 0 4 4 0 0 0 0 9 9 9 9\n" ${WORK}/in.txt ${png})
run(1 "line 1: value -99999999999999999999 is out of range" "size -99999999999999999999 4\n" ${WORK}/in.txt ${png})

run(1 "is not a regular file" "" ${WORK} ${png})
execute_process(COMMAND mkfifo ${WORK}/fifo.txt RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()
run(1 "fifo.txt is not a regular file" "" ${WORK}/fifo.txt ${png})
