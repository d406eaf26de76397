# Third-party libraries from Debian's packages, as imported targets.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
find_package(tinyxml2 REQUIRED CONFIG)

find_library(TOLUA_LIBRARY NAMES tolua++5.1 PATHS /usr/lib REQUIRED)
find_path(TOLUA_INCLUDE_DIR tolua++.h REQUIRED)
add_library(xc_tolua INTERFACE)
target_include_directories(xc_tolua INTERFACE ${TOLUA_INCLUDE_DIR})
target_link_libraries(xc_tolua INTERFACE ${TOLUA_LIBRARY} PkgConfig::LUA51)
