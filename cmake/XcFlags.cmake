# Compiler settings shared by every target of the project.

add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wformat=2)
if(XC_WERROR AND NOT XC_FUZZ)
  add_compile_options(-Werror)
endif()

# The system's own texts are GBK: every narrow literal is compiled to GBK bytes
# while the sources stay UTF-8. Clang emits UTF-8 only; the fuzz build (clang)
# therefore keeps UTF-8 literals, which changes message bytes and nothing else.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-finput-charset=UTF-8>
                      $<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=GBK>)
  set(XC_GBK_LITERALS ON)
else()
  set(XC_GBK_LITERALS OFF)
endif()

if(XC_SANITIZE)
  set(xc_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${xc_san})
  add_link_options(${xc_san})
endif()

if(XC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "XC_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
