# The xtable program: exit codes, write and check of plain, wide and scrambled
# tables, and a broken source that is refused unless --no-check is given.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/good.txt "# sample\nDTD\tSTRING\tBYTE\tDWORD\nNAM\tszName\tbyKind\tdwValue\nRAN\t[0,0]\t[0,9]\t[0,4294967295]\n1\t名字\t3\t70000\n4\tb\t9\t1\n")
file(WRITE ${WORK}/broken.txt "DTD\tBYTE\nNAM\ta\nRAN\t[0,9]\n1\t10\n")

include(${CMAKE_CURRENT_LIST_DIR}/../common/RunTool.cmake)

run(2 "usage: xtable")
run(2 "usage: xtable" frobnicate)
run(2 "usage: xtable" check)
run(2 "usage: xtable" write --bogus ${WORK}/good.txt ${WORK}/x.xls)
run(2 "usage: xtable" write ${WORK}/good.txt)

run(0 "" write ${WORK}/good.txt ${WORK}/good.xls)
run(0 "2 rows, 3 columns, record 9 bytes, max row id 5, GBK" check ${WORK}/good.xls)
run(0 "" write --wide --scramble ${WORK}/good.txt ${WORK}/wide.xls)
run(0 "record 9 bytes, max row id 5, UTF-16" check ${WORK}/wide.xls)
file(READ ${WORK}/wide.xls marker LIMIT 4)
if(NOT marker STREQUAL "XENC")
  message(FATAL_ERROR "scrambled table lacks the marker: '${marker}'")
endif()

run(1 "does not make a table that loads" write ${WORK}/broken.txt ${WORK}/broken.xls)
if(EXISTS ${WORK}/broken.xls)
  message(FATAL_ERROR "a table that does not load was written")
endif()
run(0 "" write --no-check ${WORK}/broken.txt ${WORK}/broken.xls)

# A zero byte would end the table there: refused, with or without the load check.
execute_process(COMMAND printf "DTD\\tSTRING\\nNAM\\ta\\nRAN\\t[0,0]\\n1\\tab\\000cd\\n2\\tlate\\n"
                OUTPUT_FILE ${WORK}/zero.txt RESULT_VARIABLE rc)
file(SIZE ${WORK}/zero.txt zeroSize)
if(NOT rc EQUAL 0 OR NOT zeroSize EQUAL 42)
  message(FATAL_ERROR "printf did not make the source with a zero byte (exit ${rc}, ${zeroSize} bytes)")
endif()
run(1 "zero.txt: line 4: a zero byte" write ${WORK}/zero.txt ${WORK}/zero.xls)
run(1 "line 4: a zero byte" write --no-check --wide ${WORK}/zero.txt ${WORK}/zero.xls)
if(EXISTS ${WORK}/zero.xls)
  message(FATAL_ERROR "a table cut short by a zero byte was written")
endif()
run(1 "does not load" check ${WORK}/broken.xls)
run(1 "does not load" check ${WORK}/missing.xls)
