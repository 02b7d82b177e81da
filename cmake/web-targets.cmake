# The browser build (emscripten, scripts/build-web.sh): the game as a static site in
# ${CMAKE_BINARY_DIR}/site, and the tests compiled to WebAssembly, run under node.

# WebAssembly's 128-bit vectors everywhere; the blends have rows of their own for them
# (effects/blend_wasm_simd.cpp).
target_compile_options(tobimeku_core PUBLIC -msimd128)
# Code page 932 comes from the JavaScript engine (base/shift_jis_codec_web.*). Every
# program relinks when a JavaScript file linked into it changes (LINK_DEPENDS below).
set(cp932_library ${CMAKE_SOURCE_DIR}/base/shift_jis_codec_web.js)
target_link_options(tobimeku_core INTERFACE "SHELL:--js-library ${cp932_library}")
# The core's font code calls the platform's font lookup, which calls back into the core's
# text conversion: say so, so that static links repeat the pair as needed.
target_link_libraries(tobimeku_core PUBLIC tobimeku_platform_common)

file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
add_library(tobimeku_platform_web STATIC ${web_sources})
target_link_libraries(tobimeku_platform_web PUBLIC tobimeku_core tobimeku_platform_common)

set(site ${CMAKE_BINARY_DIR}/site)
# The site as the build makes it, its files under their plain names: the deployable site in
# ${site} is made from it by scripts/version-site.py (below).
set(unversioned_site ${CMAKE_BINARY_DIR}/unversioned-site)
# The Japanese gothic the site ships (Debian's fonts-ipafont-gothic).
set(TOBIMEKU_WEB_FONT /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH
  "The font file the site's parts of the game's face are cut from")
# The page side of the backend, one concept a file: each is a --js-library of the game.
set(web_page_libraries
  ${CMAKE_SOURCE_DIR}/platform/web/web_page.js
  # The game's window: its menu bar, the picture's fit to the screen, the pointer on it,
  # the name field and the message boxes.
  ${CMAKE_SOURCE_DIR}/platform/web/web_menu.js
  ${CMAKE_SOURCE_DIR}/platform/web/web_fit.js
  ${CMAKE_SOURCE_DIR}/platform/web/web_pointer.js
  ${CMAKE_SOURCE_DIR}/platform/web/web_field.js
  ${CMAKE_SOURCE_DIR}/platform/web/web_box.js
  ${CMAKE_SOURCE_DIR}/platform/web/web_storage.js
  ${CMAKE_SOURCE_DIR}/platform/web/web_session.js
  ${CMAKE_SOURCE_DIR}/platform/web/web_font.js)
set(web_page_library_options)
foreach(library ${web_page_libraries})
  list(APPEND web_page_library_options "SHELL:--js-library ${library}")
endforeach()
# The session starts main, so nothing the core calls names it: it is linked in by name,
# from a response file, as a "$" would not survive the build tool's shell.
set(web_session_options ${CMAKE_BINARY_DIR}/web-session.rsp)
file(WRITE ${web_session_options} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$TobimekuSession]\n")
# The calls of web_page.js that suspend the core until the page answers.
set(web_waiting_calls tobimeku_page_wait tobimeku_page_load_storage tobimeku_page_take_game_lock
  tobimeku_page_wait_for_slice)
list(JOIN web_waiting_calls "," web_waiting_list)

# The gothic cut for the site (scripts/game-font.py): the part that draws the game's own
# texts, for the first download, and the rest of what a name can hold in slices the page
# fetches when a text needs them, with the table of what each holds. Cut with their outlines
# and hinting as they are, so they draw what they hold exactly as the whole face does, and
# named as its licence asks of a derived font.
set(game_font_folder ${CMAKE_BINARY_DIR}/game-font)
set(game_font ${game_font_folder}/tobimeku-gothic-part.ttf)
set(game_font_characters ${game_font_folder}/tobimeku-gothic-part.txt)
set(game_font_table ${game_font_folder}/slices.json)
set(game_font_folders)
set(game_font_texts)
foreach(folder base game gfx effects ranking widgets cards scenes app platform/web)
  list(APPEND game_font_folders ${CMAKE_SOURCE_DIR}/${folder})
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.js)
  list(APPEND game_font_texts ${texts})
endforeach()
add_custom_command(OUTPUT ${game_font} ${game_font_characters} ${game_font_table}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${game_font_folder}/slices
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/game-font.py ${TOBIMEKU_WEB_FONT} ${game_font_folder}
    ${game_font_folders}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/game-font.py ${TOBIMEKU_WEB_FONT} ${game_font_texts}
    ${TOBIMEKU_SOURCE_DATE_STAMP}
  COMMENT "Cutting the gothic into the game's part and the slices")
file(MAKE_DIRECTORY ${game_font_folder})
add_custom_target(tobimeku_game_font DEPENDS ${game_font} ${game_font_characters} ${game_font_table})

# The libraries (FreeType, libpng, libjpeg, zlib, and the C library with its allocator and
# compiler runtime) never reach a call that suspends: they call back into the game only to
# report an error (which throws), to compare (qsort) or at exit (atexit), and none of those
# waits. The C library's calls that sync a file stay instrumented
# (scripts/asyncify-library-list.sh). Asyncify, which must assume that any call through a
# pointer may suspend, would otherwise instrument every library function that makes one:
# a third of the module, and slower glyphs and pictures. (C++'s library is not listed: its
# templates call the game's own functions.)
set(asyncify_remove_list ${CMAKE_BINARY_DIR}/asyncify-remove-list.txt)
# emscripten's own nm, which reads WebAssembly objects, comes with emscripten itself.
set(emscripten_nm ${EMSCRIPTEN_ROOT_PATH}/emnm${EMCC_SUFFIX})
set(emscripten_libraries ${EMSCRIPTEN_SYSROOT}/lib/wasm32-emscripten)
set(asyncify_libraries $<TARGET_FILE:Freetype::Freetype> $<TARGET_FILE:PNG::PNG>
  $<TARGET_FILE:JPEG::JPEG> $<TARGET_FILE:ZLIB::ZLIB> ${emscripten_libraries}/libc.a
  ${emscripten_libraries}/libcompiler_rt.a ${emscripten_libraries}/libdlmalloc.a)
add_custom_command(OUTPUT ${asyncify_remove_list}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/asyncify-library-list.sh ${emscripten_nm} ${asyncify_remove_list}
    ${asyncify_libraries}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/asyncify-library-list.sh ${asyncify_libraries}
  COMMENT "Listing the libraries' functions, which never suspend" VERBATIM)
add_custom_target(tobimeku_asyncify_remove_list DEPENDS ${asyncify_remove_list})

add_executable(tobimeku app/main.cpp)
add_dependencies(tobimeku tobimeku_game_font tobimeku_asyncify_remove_list)
set_property(TARGET tobimeku PROPERTY RULE_LAUNCH_LINK
  ${CMAKE_SOURCE_DIR}/scripts/asyncify-quiet-link.sh)
target_link_libraries(tobimeku PRIVATE tobimeku_core tobimeku_platform_web)
# The artwork goes into tobimeku.data at the link, so a changed picture relinks too.
file(GLOB web_artwork CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/*.grk)
# Each file named, in name order: the packager lays a folder out in the order the file
# system lists it, which differs between copies of the tree.
set(web_artwork_options)
foreach(file ${web_artwork})
  get_filename_component(name ${file} NAME)
  list(APPEND web_artwork_options "SHELL:--preload-file ${file}@/tobimeku/res/${name}")
endforeach()
set_target_properties(tobimeku PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${unversioned_site} SUFFIX .js
  LINK_DEPENDS
  "${web_page_libraries};${cp932_library};${game_font};${game_font_characters};${asyncify_remove_list};${web_artwork}")
target_link_options(tobimeku PRIVATE
  # The core keeps its blocking calls (the loop, message boxes): Asyncify suspends it
  # while the page runs.
  -sASYNCIFY "-sASYNCIFY_IMPORTS=[${web_waiting_list}]" -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_REMOVE=@${asyncify_remove_list}
  ${web_page_library_options}
  "@${web_session_options}"
  # The page calls main itself, so that it learns when main has returned (web_page.js).
  -sINVOKE_RUN=0 "-sEXPORTED_FUNCTIONS=[_main]" -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,allocateUTF8]"
  # No eval or new Function: the page's Content-Security-Policy allows neither.
  -sDYNAMIC_EXECUTION=0
  # The artwork and the game's part of the font with the list of its characters, unpacked
  # into the page's file system before the game starts. (SHELL: keeps each option with its
  # value: CMake drops repeated options otherwise.)
  ${web_artwork_options}
  "SHELL:--preload-file ${game_font}@/fonts/game/tobimeku-gothic-part.ttf"
  "SHELL:--preload-file ${game_font_characters}@/fonts/game/tobimeku-gothic-part.txt")
# The package's UUID from its contents rather than at random (scripts/web-data-uuid.py).
add_custom_command(TARGET tobimeku POST_BUILD
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web-data-uuid.py ${unversioned_site}/tobimeku.js
    ${unversioned_site}/tobimeku.data
  VERBATIM)

# The page itself: the HTML, its style and loader, the manifest, the offline cache (sw.js)
# and the icons, folders and all.
set(site_source ${CMAKE_SOURCE_DIR}/platform/web/site)
file(GLOB_RECURSE site_files CONFIGURE_DEPENDS RELATIVE ${site_source} ${site_source}/*)
foreach(file ${site_files})
  configure_file(${site_source}/${file} ${unversioned_site}/${file} COPYONLY)
endforeach()
# The site carries the font in parts only (the part in tobimeku.data, the slices in
# fonts/slices, copied in by the versioning below): a build folder of a version that
# carried the whole face loses it.
file(REMOVE ${unversioned_site}/fonts/ipag.ttf)
# The licences that travel with the site, as text a browser shows: the game's code and
# artwork, and beside the font's parts the IPA Font License, which every copy of them must
# come with, and the font's read-me.
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${unversioned_site}/LICENSE.txt COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE-ART ${unversioned_site}/LICENSE-ART.txt COPYONLY)
set(web_font_docs /usr/share/doc/fonts-ipafont-gothic)
configure_file(${web_font_docs}/copyright ${unversioned_site}/fonts/LICENSE-IPAfont.txt COPYONLY)
# The read-me where the system kept it (slim systems keep only the copyright files).
file(GLOB web_font_readme CONFIGURE_DEPENDS ${web_font_docs}/Readme_IPAfont*.txt)
foreach(file ${web_font_readme})
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${unversioned_site}/fonts/${name} COPYONLY)
endforeach()

# The deployable site, versioned: minified scripts with their source maps, hashed names,
# the version in the page and the offline cache, compressed copies (scripts/version-site.py,
# with the minifier of scripts/minify). Made again whole whenever the game relinks or a
# file of the page changes; what every browser test serves.
set(version_site ${CMAKE_SOURCE_DIR}/scripts/version-site.py)
set(site_minifier ${CMAKE_SOURCE_DIR}/scripts/minify/minify.mjs
  ${CMAKE_SOURCE_DIR}/scripts/minify/package-lock.json)
set(unversioned_files ${unversioned_site}/LICENSE.txt ${unversioned_site}/LICENSE-ART.txt
  ${unversioned_site}/fonts/LICENSE-IPAfont.txt ${game_font_table})
foreach(file ${site_files})
  list(APPEND unversioned_files ${unversioned_site}/${file})
endforeach()
foreach(file ${web_font_readme})
  get_filename_component(name ${file} NAME)
  list(APPEND unversioned_files ${unversioned_site}/fonts/${name})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${unversioned_site}/fonts/slices
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${game_font_folder}/slices
    ${unversioned_site}/fonts/slices
  COMMAND ${CMAKE_COMMAND} -E copy ${game_font_table} ${unversioned_site}/fonts/slices.json
  COMMAND python3 ${version_site} ${unversioned_site} ${site}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS tobimeku ${version_site} ${site_minifier} ${unversioned_files}
  COMMENT "Versioning the site in ${site}" VERBATIM)
add_custom_target(tobimeku_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)

if(BUILD_TESTING)
  # The same unit and scene tests as on Linux, on the headless backend, run by node with
  # the machine's own files visible (the artwork, the test data, the installed gothic).
  # The emscripten runtime of this version misreads node's built-in fetch: it is switched off.
  find_package(GTest REQUIRED CONFIG)
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS tests/*_test.cpp tests/support/*.cpp)
  list(FILTER test_sources EXCLUDE REGEX "/tests/win32/")
  list(FILTER test_sources EXCLUDE REGEX "_win32_test\\.cpp$")
  # Start-up without a font empties fontconfig's configuration: the browser has no
  # fontconfig, only the site's own font folder.
  list(FILTER test_sources EXCLUDE REGEX "/tests/app/no_font_test\\.cpp$")
  # Programs run by node see the machine's files and environment.
  set(node_environment ${CMAKE_SOURCE_DIR}/tests/web/node_environment.js)
  set(node_program_options -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    -sENVIRONMENT=node --pre-js ${node_environment})
  add_executable(tobimeku_tests ${test_sources})
  target_include_directories(tobimeku_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(tobimeku_tests PRIVATE TOBIMEKU_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(tobimeku_tests PRIVATE tobimeku_core tobimeku_platform_headless
    GTest::gtest GTest::gtest_main GTest::gmock)
  set(node_run node --no-experimental-fetch)
  set(node_test_shards 2)
  math(EXPR last_shard "${node_test_shards} - 1")
  foreach(shard RANGE ${last_shard})
    add_test(NAME web.unit.${shard} COMMAND ${node_run} $<TARGET_FILE:tobimeku_tests> --gtest_brief=1)
    set_tests_properties(web.unit.${shard} PROPERTIES TIMEOUT 900 ENVIRONMENT
      "GTEST_TOTAL_SHARDS=${node_test_shards};GTEST_SHARD_INDEX=${shard}")
  endforeach()

  # What the browser tests know of the game beforehand, from the same core run under node:
  # the table a calendar second deals, and the headless backend's frames at the scenes they
  # compare with the site's canvas.
  add_executable(tobimeku_deal_pairs bench/whole_program/deal_pairs.cpp)
  target_link_libraries(tobimeku_deal_pairs PRIVATE tobimeku_core)
  add_executable(tobimeku_scene_frames tests/web/scene_frames.cpp tests/support/game_harness.cpp
    tests/support/temp_directory.cpp)
  target_include_directories(tobimeku_scene_frames PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(tobimeku_scene_frames PRIVATE
    TOBIMEKU_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(tobimeku_scene_frames PRIVATE tobimeku_core tobimeku_platform_headless)
  # A record file with the names a test gives (tests/web/record_file.cpp).
  add_executable(tobimeku_record_file tests/web/record_file.cpp)
  target_link_libraries(tobimeku_record_file PRIVATE tobimeku_core)
  foreach(program tobimeku_tests tobimeku_deal_pairs tobimeku_scene_frames tobimeku_record_file)
    set_target_properties(${program} PROPERTIES SUFFIX .js
      LINK_DEPENDS "${node_environment};${cp932_library}")
    target_link_options(${program} PRIVATE ${node_program_options})
  endforeach()

  # The site in the three browser engines (tests/web/browser/engines.js: Chromium and
  # Firefox through the pinned puppeteer-core, WebKitGTK's MiniBrowser through the pinned
  # selenium-webdriver, all installed by scripts/install-deps.sh web into
  # tests/web/node_modules), each test once in each engine: web.browser.<test>.<engine>.
  # Each starts a browser and plays in real time: they run alone, so that none waits on
  # another's CPU.
  set(TOBIMEKU_BROWSER_ENGINES chromium firefox webkit CACHE STRING
    "The engines the browser tests run in")
  # The one list of tests that need what only some engines offer, as "<test>:<engine>" for
  # each engine it runs in, with the reason. (A test that needs such a thing for a part
  # only asks engines.js whether the engine offers it, and runs everywhere.)
  #   phone: a phone emulated whole, a touch screen that fires touch events and answers
  #     (pointer: coarse) at several device pixels per CSS pixel, 320 to 390 pixels wide:
  #     Chromium alone (Firefox over BiDi taps with a touch pointer but has no touch
  #     screen; WebKitGTK's driver taps as a mouse, and its window is at least 447 pixels
  #     wide).
  #   touch_targets: taps (pointer events of a touch pointer) on a screen 320 and 390 pixels
  #     wide: Chromium and Firefox; WebKitGTK's driver turns a touch into a mouse, and its
  #     window is too wide.
  set(browser_tests_in_some_engines phone:chromium touch_targets:chromium touch_targets:firefox)
  file(GLOB browser_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/browser/*_test.js)
  foreach(engine ${TOBIMEKU_BROWSER_ENGINES})
    add_test(NAME web.browser.packages.${engine}
      COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/browser/support.js --check-packages
        --engine=${engine})
    set_tests_properties(web.browser.packages.${engine} PROPERTIES TIMEOUT 60
      FIXTURES_SETUP browser_packages_${engine})
    foreach(script ${browser_tests})
      get_filename_component(name ${script} NAME_WE)
      string(REGEX REPLACE "_test$" "" name ${name})
      set(engines_of_test ${browser_tests_in_some_engines})
      list(FILTER engines_of_test INCLUDE REGEX "^${name}:")
      if(engines_of_test AND NOT "${name}:${engine}" IN_LIST engines_of_test)
        continue()
      endif()
      add_test(NAME web.browser.${name}.${engine}
        COMMAND node ${script} ${site} ${CMAKE_BINARY_DIR} --engine=${engine})
      set_tests_properties(web.browser.${name}.${engine} PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE
        FIXTURES_REQUIRED browser_packages_${engine})
    endforeach()
    # A table of faults, each played to its message and through a reload to the title.
    if(TEST web.browser.load_failures.${engine})
      set_tests_properties(web.browser.load_failures.${engine} PROPERTIES TIMEOUT 900)
    endif()
  endforeach()
endif()

# The blends timed in the browser against a memcpy (bench/web_figures.sh builds it): a
# tiny program the figures' own page runs; off by default, as benchmarks gate nothing.
option(TOBIMEKU_WEB_BENCH "Build the blends' benchmark for the browser (bench/web)" OFF)
if(TOBIMEKU_WEB_BENCH)
  add_executable(tobimeku_web_blend_bench bench/web/blend_bench.cpp)
  # With the present's reorder (platform/common/canvas_pixels.cpp), timed beside the blends.
  target_link_libraries(tobimeku_web_blend_bench PRIVATE tobimeku_core tobimeku_platform_common)
  set_target_properties(tobimeku_web_blend_bench PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-web SUFFIX .js)
  target_link_options(tobimeku_web_blend_bench PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1)

  # The transitions and the presents scene on the page's clock and the backend's timers:
  # linked exactly as the game is (its link options, their inputs and launcher, taken from
  # the game's target), with only the presents' two pictures for data.
  add_executable(tobimeku_web_transitions_bench bench/web/transitions_bench.cpp)
  target_link_libraries(tobimeku_web_transitions_bench PRIVATE tobimeku_core tobimeku_platform_web)
  # The tests' window receiver that ignores input (tests/support/quiet_sink.h).
  target_include_directories(tobimeku_web_transitions_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  get_target_property(game_link_options tobimeku LINK_OPTIONS)
  list(FILTER game_link_options EXCLUDE REGEX "--(preload|exclude)-file")
  target_link_options(tobimeku_web_transitions_bench PRIVATE ${game_link_options}
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/res/presents_logo.grk@/tobimeku/res/presents_logo.grk"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/res/presents_name.grk@/tobimeku/res/presents_name.grk")
  foreach(property LINK_DEPENDS RULE_LAUNCH_LINK MANUALLY_ADDED_DEPENDENCIES)
    get_target_property(game_${property} tobimeku ${property})
  endforeach()
  if(game_MANUALLY_ADDED_DEPENDENCIES)
    add_dependencies(tobimeku_web_transitions_bench ${game_MANUALLY_ADDED_DEPENDENCIES})
  endif()
  if(game_RULE_LAUNCH_LINK)
    set_property(TARGET tobimeku_web_transitions_bench PROPERTY RULE_LAUNCH_LINK
      ${game_RULE_LAUNCH_LINK})
  endif()
  set_target_properties(tobimeku_web_transitions_bench PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-web SUFFIX .js
    LINK_DEPENDS "${game_LINK_DEPENDS}")
endif()
