# A fixture dungeon written at build time by the table writer from text
# sources: xc_dungeon_fixture(<target> <test> <out dir>
#   TABLES <name>...    <src>/<name>.txt -> <out>/<name>.xls, loaded by the test
#   WIDE <name>...      the same with UTF-16 strings (the language tables)
#   STAGES <file>...    <src>/<file>.txt -> <out>/package/<file>.xls, which the
#                       test puts into its application package)
# The custom target <target> is built before the test executable <test>.
function(xc_dungeon_fixture target test out)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "TABLES;WIDE;STAGES")
  set(src ${CMAKE_CURRENT_SOURCE_DIR})
  set(commands "")
  set(files "")
  set(sources "")
  foreach(table IN LISTS arg_TABLES arg_WIDE)
    set(flag "")
    if(table IN_LIST arg_WIDE)
      set(flag --wide)
    endif()
    list(APPEND commands COMMAND xtable write ${flag} ${src}/${table}.txt ${out}/${table}.xls)
    list(APPEND files ${out}/${table}.xls)
    list(APPEND sources ${src}/${table}.txt)
  endforeach()
  foreach(stages IN LISTS arg_STAGES)
    get_filename_component(dir ${out}/package/${stages} DIRECTORY)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
         COMMAND xtable write ${src}/${stages}.txt ${out}/package/${stages}.xls)
    list(APPEND files ${out}/package/${stages}.xls)
    list(APPEND sources ${src}/${stages}.txt)
  endforeach()
  add_custom_command(
    OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    ${commands}
    DEPENDS xtable ${sources}
    COMMENT "Writing the fixture dungeon of ${test}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${files})
  if(TARGET ${test})
    add_dependencies(${test} ${target})
  endif()
endfunction()
