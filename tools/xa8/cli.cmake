# The xa8 program: bad arguments exit 2, a source it cannot make exits 1 with
# the line and reason.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/../common/RunTool.cmake)

file(WRITE ${WORK}/good.txt "size 4 4\nframe 0 0 2 2\nindex 0 0 2 2 1\n")
file(WRITE ${WORK}/bad.txt "size 4 4\nframe 0 0 2 2\nindex 0 0 2 2 300\n")
run(2 "usage: xa8")
run(2 "usage: xa8" --break nosuch ${WORK}/good.txt ${WORK}/out.xa8)
run(2 "usage: xa8" --clear-every 0 ${WORK}/good.txt ${WORK}/out.xa8)
run(1 "line 3: index needs" ${WORK}/bad.txt ${WORK}/out.xa8)
run(1 "is not a regular file" ${WORK} ${WORK}/out.xa8)
run(0 "" --clear-every 2 ${WORK}/good.txt ${WORK}/out.xa8 ${WORK}/frame)
foreach(out out.xa8 frame_0.png)
  if(NOT EXISTS ${WORK}/${out})
    message(FATAL_ERROR "xa8 wrote no ${out}")
  endif()
endforeach()
