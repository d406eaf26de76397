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
  # The runtime's record of the dynamic TLS blocks that Mesa's driver takes
  # comes out garbled, and the leak checker's tracer then crashes reading it
  # after a test has passed. Without that record those blocks are simply not
  # scanned for pointers. ctest reads this file before it runs anything, as
  # the thread-check build's below.
  file(WRITE ${PROJECT_BINARY_DIR}/CTestCustom.cmake
       "set(ENV{ASAN_OPTIONS} \"intercept_tls_get_addr=0:\$ENV{ASAN_OPTIONS}\")\n")
endif()

# Thread checks: optimised a little, since the checked suite is several times
# slower; ASan and TSan cannot share a process.
if(XC_TSAN)
  if(XC_SANITIZE OR XC_FUZZ)
    message(FATAL_ERROR "XC_TSAN does not combine with XC_SANITIZE or XC_FUZZ")
  endif()
  set(xc_tsan -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${xc_tsan} -O1)
  add_link_options(${xc_tsan})
  # ctest reads this file of the build tree before it runs anything, so every
  # test (and every program a test starts) gets the suppressions, however ctest
  # is called.
  file(WRITE ${PROJECT_BINARY_DIR}/CTestCustom.cmake
       "set(ENV{TSAN_OPTIONS} \"suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp \$ENV{TSAN_OPTIONS}\")\n")
endif()

if(XC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "XC_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
