# The Windows build (cross-compiled with cmake/mingw-w64-x86_64.cmake): the program, the
# Win32 backend, the release (zip and installer), and the tests, run under Wine in a
# prefix of the build's own.
enable_language(RC)

# The core's font code calls the platform's font lookup, which calls back into the core's
# text conversion: say so, so that static links repeat the pair as needed.
target_link_libraries(tobimeku_core PUBLIC tobimeku_platform_common)

file(GLOB win32_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/*.cpp)
add_library(tobimeku_platform_win32 STATIC ${win32_sources})
# shell32, ole32 and uuid: the player's known folders (%APPDATA%, Program Files).
target_link_libraries(tobimeku_platform_win32 PUBLIC tobimeku_core tobimeku_platform_common
  PRIVATE winmm shell32 ole32 uuid)

add_executable(tobimeku WIN32 app/main.cpp platform/win32/tobimeku.rc)
target_link_libraries(tobimeku PRIVATE tobimeku_core tobimeku_platform_win32)
# The version resource shows the project's version (numbers only: the resource script
# spells the text itself, which no quoting on the way to windres can spoil).
set_property(SOURCE platform/win32/tobimeku.rc APPEND PROPERTY COMPILE_DEFINITIONS
  TOBIMEKU_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} TOBIMEKU_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  TOBIMEKU_VERSION_PATCH=${PROJECT_VERSION_PATCH})

# The release folder, the portable zip and the installer.
include(cmake/windows-release.cmake)

if(BUILD_TESTING)
  # Tests run under Wine: the same sources as on Linux, and the backend's own tests.
  set(wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_SOURCE_DIR}/tests/wine/wine_run.sh ${wine_prefix})
  find_package(GTest REQUIRED CONFIG)
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS tests/*_test.cpp tests/support/*.cpp)
  list(FILTER test_sources EXCLUDE REGEX "/tests/win32/")
  # The record file at every kind of place: named pipes, devices, symbolic links, mode bits
  # and another user's rights, all POSIX; ranking_file_places_win32_test.cpp holds the
  # places a Windows folder has.
  list(FILTER test_sources EXCLUDE REGEX "/tests/ranking/ranking_file_places_test\\.cpp$")
  add_executable(tobimeku_tests ${test_sources})
  target_include_directories(tobimeku_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Wine shows the Linux file system as drive Z:.
  target_compile_definitions(tobimeku_tests PRIVATE TOBIMEKU_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}")
  target_link_libraries(tobimeku_tests PRIVATE tobimeku_core tobimeku_platform_headless
    GTest::gtest GTest::gtest_main GTest::gmock)

  # One Wine process per shard rather than per test: starting a Windows process under Wine
  # costs far more than most tests.
  set(wine_test_shards 2)
  math(EXPR last_shard "${wine_test_shards} - 1")
  foreach(shard RANGE ${last_shard})
    add_test(NAME wine.unit.${shard} COMMAND tobimeku_tests --gtest_brief=1)
    set_tests_properties(wine.unit.${shard} PROPERTIES TIMEOUT 900 ENVIRONMENT
      "GTEST_TOTAL_SHARDS=${wine_test_shards};GTEST_SHARD_INDEX=${shard}")
  endforeach()

  file(GLOB win32_test_sources CONFIGURE_DEPENDS tests/win32/*_test.cpp)
  if(win32_test_sources)
    add_executable(tobimeku_win32_tests ${win32_test_sources})
    target_include_directories(tobimeku_win32_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(tobimeku_win32_tests PRIVATE tobimeku_core tobimeku_platform_win32 GTest::gtest
      GTest::gtest_main)
    add_test(NAME wine.win32 COMMAND ${TOBIMEKU_TIMED} 280 bash ${CMAKE_SOURCE_DIR}/tests/wine/with_display.sh
      ${CMAKE_SOURCE_DIR} ${wine_prefix} $<TARGET_FILE:tobimeku_win32_tests> --gtest_brief=1)
    set_tests_properties(wine.win32 PROPERTIES TIMEOUT 300 RUN_SERIAL ON)
  endif()

  # The real program under Wine and Xvfb, driven like a player; whole games are played
  # from the table that a calendar second deals. installer_test.sh installs, starts and
  # uninstalls the build's own installer (cmake/windows-release.cmake).
  add_executable(tobimeku_deal_pairs bench/whole_program/deal_pairs.cpp)
  target_link_libraries(tobimeku_deal_pairs PRIVATE tobimeku_core tobimeku_platform_headless)
  file(GLOB wine_display_tests CONFIGURE_DEPENDS tests/wine/*_test.sh)
  foreach(script ${wine_display_tests})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME wine.display.${name} COMMAND ${TOBIMEKU_TIMED} 570 bash ${script}
      $<TARGET_FILE:tobimeku> ${CMAKE_SOURCE_DIR} ${wine_prefix})
    set_tests_properties(wine.display.${name} PROPERTIES TIMEOUT 600 RUN_SERIAL ON)
  endforeach()

  # The finder of the boxes drawn for missing glyphs, which the display tests above use on
  # the system's menus and message boxes, on screenshots with and without them.
  add_test(NAME windows.tofu_boxes COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/tofu/tofu_boxes_test.sh)

  # The shipped executable as a reviewer reads it: hardening and manifest, no Wine needed.
  add_test(NAME windows.executable COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win32/executable_test.sh
    $<TARGET_FILE:tobimeku> ${release_folder}/tobimeku/tobimeku.exe)

  # Tick pacing of the real Win32 loop; needs a display, so it is a tool, not a test.
  add_executable(tobimeku_tick_pacing bench/gtk/tick_pacing.cpp)
  target_link_libraries(tobimeku_tick_pacing PRIVATE tobimeku_core tobimeku_platform_win32)
endif()
