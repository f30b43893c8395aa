# The web build's libraries: built by scripts/web/deps.sh from Debian's source packages into a
# cache folder (STAGERUSH_WEB_DEPS), offered under the same target names the desktop build
# gets from pkg-config, so the targets below are the same for both.
set(STAGERUSH_WEB_DEPS "" CACHE PATH "Install prefix of the web build's libraries (scripts/web/deps.sh prints it)")
if(NOT EXISTS "${STAGERUSH_WEB_DEPS}/done")
  message(FATAL_ERROR "STAGERUSH_WEB_DEPS must name the folder scripts/web/deps.sh printed")
endif()
set(_deps ${STAGERUSH_WEB_DEPS})
function(web_library name)
  cmake_parse_arguments(A "" "" "INCLUDE;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${A_LIBS})
    list(APPEND libs ${_deps}/lib/lib${l}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDE}"
    INTERFACE_LINK_LIBRARIES "${libs}" INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}")
endfunction()
web_library(PkgConfig::SDL2 INCLUDE ${_deps}/include/SDL2 LIBS SDL2)
# A stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, and its functions are linked directly.
web_library(PkgConfig::EPOXY INCLUDE ${CMAKE_SOURCE_DIR}/src/engine/web/include)
web_library(PkgConfig::BULLET INCLUDE ${_deps}/include/bullet LIBS BulletSoftBody BulletDynamics BulletCollision LinearMath)
web_library(PkgConfig::IMGUI INCLUDE ${_deps}/include/imgui ${_deps}/include/stb ${_deps}/include LIBS imgui stb)
web_library(SQLite::SQLite3 INCLUDE ${_deps}/include LIBS sqlite3)
web_library(Threads::Threads)  # one thread: work off the frame runs when first needed
web_library(GTest::gtest INCLUDE ${_deps}/include LIBS gtest)
web_library(GTest::gtest_main INCLUDE ${_deps}/include LIBS gtest_main)
# Standard headers libc++ 13 lacks, for every target.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/src/engine/web/libcxx)
add_compile_options(-Wno-deprecated-experimental-coroutine)
