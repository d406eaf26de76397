# Fails when a file of src/ includes one of a higher layer: XBase/ knows no other
# folder of src/, XHelper/ only XBase/, XRender/ only those two, and no folder
# includes the top-level files (scenes, configuration, application).
# Run as: cmake -DXC_SRC=<src folder> -P XcIncludeArrows.cmake
cmake_policy(VERSION 3.16)
if(NOT XC_SRC)
  message(FATAL_ERROR "XC_SRC is not set")
endif()

set(allowed_XBase XBase)
set(allowed_XHelper XBase XHelper)
set(allowed_XRender XBase XHelper XRender)

file(GLOB top_files RELATIVE ${XC_SRC} ${XC_SRC}/*.h)
file(GLOB folders RELATIVE ${XC_SRC} LIST_DIRECTORIES true ${XC_SRC}/*)
list(FILTER folders EXCLUDE REGEX "\\.")

set(hits "")
file(GLOB_RECURSE sources RELATIVE ${XC_SRC} ${XC_SRC}/*.h ${XC_SRC}/*.cpp)
foreach(source IN LISTS sources)
  if(NOT source MATCHES "/")
    continue()  # the top level may include anything below it
  endif()
  string(REGEX REPLACE "/.*" "" layer ${source})
  file(STRINGS ${XC_SRC}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" target "${line}")
    if(target IN_LIST top_files)
      list(APPEND hits "${source}: ${target} (top level)")
      continue()
    endif()
    string(REGEX REPLACE "/.*" "" target_layer "${target}")
    if(NOT target_layer IN_LIST folders OR NOT DEFINED allowed_${layer})
      continue()
    endif()
    if(NOT target_layer IN_LIST allowed_${layer})
      list(APPEND hits "${source}: ${target}")
    endif()
  endforeach()
endforeach()

if(hits)
  list(JOIN hits "\n  " text)
  message(FATAL_ERROR "includes pointing up:\n  ${text}")
endif()
message(STATUS "no include of src/ points up (${XC_SRC})")
