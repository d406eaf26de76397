# Runs a JVM test (the start test unless MAIN names another main class) in a
# fresh external-storage folder:
#   cmake -DJAVA=... -DCLASSES=... -DLIBRARY=... -DASSETS=... -DSDCARD=... [-DPRELOAD=...] [-DMAIN=...] -P RunJvmTest.cmake
if(NOT MAIN)
  set(MAIN org.xclient.XClientJvmTest)
endif()
file(REMOVE_RECURSE ${SDCARD})
file(MAKE_DIRECTORY ${SDCARD})
set(ENV{XC_PACKAGE_ROOT} ${ASSETS})
set(ENV{XC_SDCARD} ${SDCARD})
if(PRELOAD)
  set(ENV{LD_PRELOAD} ${PRELOAD})
  set(ENV{ASAN_OPTIONS} "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
endif()
execute_process(COMMAND ${JAVA} -Xcheck:jni -cp ${CLASSES} ${MAIN} ${LIBRARY} ${SDCARD}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${MAIN} failed: ${result}")
endif()
