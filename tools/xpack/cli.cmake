# The xpack program refuses, with exit 1 and a message, what the game would
# refuse: names over 359 bytes, lists of over 10,240 names, FIFOs and dangling
# links in a folder to be packed or listed.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/../common/RunTool.cmake)

# Both commands that read a folder: pack and list.
function(both expected pattern folder)
  run(${expected} "${pattern}" pack ${folder} ${WORK}/out.xpf 1.0.0)
  run(${expected} "${pattern}" list ${WORK}/XPF.lst 1.0.0=${folder})
endfunction()

# Names of 359 bytes are taken, 360 refused (folder names count with their slash).
string(REPEAT "d" 200 dir)
string(REPEAT "n" 158 name359)
file(WRITE ${WORK}/long/${dir}/${name359} "x")
both(0 "" ${WORK}/long)
file(WRITE ${WORK}/longer/${dir}/${name359}n "x")
both(1 "must have 1 to 359 bytes" ${WORK}/longer)

# A FIFO would block the packer; a dangling link was skipped without a word.
file(MAKE_DIRECTORY ${WORK}/fifo)
file(WRITE ${WORK}/fifo/a.txt "a")
execute_process(COMMAND mkfifo ${WORK}/fifo/pipe.xml RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()
both(1 "pipe.xml is not a regular file" ${WORK}/fifo)
file(MAKE_DIRECTORY ${WORK}/dangling)
file(WRITE ${WORK}/dangling/a.txt "a")
file(CREATE_LINK ${WORK}/dangling/gone.txt ${WORK}/dangling/b.txt SYMBOLIC)
both(1 "cannot read .*b.txt" ${WORK}/dangling)

# A list names at most 10,240 files in all: 2 x 5,120 are taken, one more is not.
set(names)
foreach(i RANGE 1 5120)
  list(APPEND names ${WORK}/many/f${i})
endforeach()
file(MAKE_DIRECTORY ${WORK}/many ${WORK}/one)
file(TOUCH ${names})
file(TOUCH ${WORK}/one/extra)
run(0 "" list ${WORK}/XPF.lst 1.0.1=${WORK}/many 1.0.0=${WORK}/many)
run(1 "10241 names, a list names at most 10240" list ${WORK}/XPF.lst 1.0.1=${WORK}/many 1.0.0=${WORK}/many
    1.0.0=${WORK}/one)
