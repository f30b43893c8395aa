# The web build's outputs: the game as stagerush.js + .wasm + .data beside our own page
# (web/), and the unit tests as a program for node. Scenes come from the desktop build of the
# same sources (STAGERUSH_NATIVE_BUILD), whose generator asks the linked game for its types.
set(STAGERUSH_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "Desktop build folder whose scenes/ the page ships")
set(WEB_OUT ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${WEB_OUT})
# The unit tests read the scenes where the desktop's tests do; the page ships them as /scenes.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/scenes)
  file(CREATE_LINK ${STAGERUSH_NATIVE_BUILD}/scenes ${CMAKE_BINARY_DIR}/scenes SYMBOLIC)
endif()

# Single-threaded; WebGL 2 only; the heap may grow past its first 128 MB.
set(WEB_LINK -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=0)
set(FONT_DIR /usr/share/fonts/truetype/dejavu)
target_link_options(stagerush PRIVATE ${WEB_LINK} -lidbfs.js
  # SDL's audio calls these; without them the page stops at the first sound.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web-library-funcs.json
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']" -sINVOKE_RUN=0 -sENVIRONMENT=web
  "SHELL:--preload-file ${STAGERUSH_NATIVE_BUILD}/scenes@/scenes"
  "SHELL:--preload-file ${FONT_DIR}/DejaVuSans.ttf@${FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${FONT_DIR}/DejaVuSans-Bold.ttf@${FONT_DIR}/DejaVuSans-Bold.ttf")
set_target_properties(stagerush PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT} SUFFIX ".js")
set_property(TARGET stagerush APPEND PROPERTY LINK_DEPENDS ${STAGERUSH_NATIVE_BUILD}/scenes.stamp)
file(GLOB WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_command(TARGET stagerush POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE} ${WEB_OUT}
  COMMENT "Copying the page into site/")

if(STAGERUSH_TESTS)
  file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
  # Where the game's threads land on Linux cores: nothing of it is in the browser.
  list(FILTER UNIT_TEST_SOURCES EXCLUDE REGEX "raster_threads_test.cpp$")
  add_executable(unit_tests ${UNIT_TEST_SOURCES})
  target_link_libraries(unit_tests PRIVATE app engine game GTest::gtest GTest::gtest_main)
  # The tests read the real files of the machine (fixtures, scenes, temporary stores) through node.
  target_compile_definitions(unit_tests PRIVATE STAGERUSH_BINARY="/nonexistent/stagerush"
    STORE_FAULTS_LIB="/nonexistent/libstore_faults.so")
  # Suites that start processes link against calls node has not; the runner skips them by name.
  target_link_options(unit_tests PRIVATE ${WEB_LINK} -sNODERAWFS=1 -sENVIRONMENT=node -sERROR_ON_UNDEFINED_SYMBOLS=0
    --profiling-funcs)  # names in a crash's stack
  set_target_properties(unit_tests PROPERTIES SUFFIX ".js")
endif()
