# The browser build (Emscripten): the engine on its web backend, the game, and the page.
# Configured by `make web` with emcmake; the desktop targets and tests are not part of it.
set(_src ${CMAKE_CURRENT_SOURCE_DIR})
set(SILLVANE_WEB_OPT "-Os" CACHE STRING "Optimization of the browser build's release program (-Os, -Oz, -O2 ...)")

# The page downloads the program before anything shows: optimized for size (compile and link,
# where wasm-opt runs). tools/web/sizes.py prints what it comes to.
foreach(_flags CMAKE_C_FLAGS_RELEASE CMAKE_CXX_FLAGS_RELEASE)
  string(REGEX REPLACE "-O[0-9s]" "${SILLVANE_WEB_OPT}" ${_flags} "${${_flags}}")
endforeach()
# Optimized across files as well: smaller, and the page's start-up runs the first, unoptimized
# tier of the browser's code, where fewer and larger functions are faster.
add_compile_options(-flto)
add_link_options(-flto)

# Header-only libraries from the system, without the rest of /usr/include.
set(_sysinc ${CMAKE_BINARY_DIR}/sysinc)
file(MAKE_DIRECTORY ${_sysinc})
foreach(dir nlohmann stb)
  if(NOT EXISTS ${_sysinc}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${_sysinc}/${dir} SYMBOLIC)
  endif()
endforeach()

file(GLOB_RECURSE _engine CONFIGURE_DEPENDS src/engine/*.cpp)
list(FILTER _engine EXCLUDE REGEX "/(platform|audio)/sdl/")
file(GLOB_RECURSE _game CONFIGURE_DEPENDS src/game/*.cpp)
# The page is a release build: no developer tools (room_director.cpp leaves them out too).
list(FILTER _game EXCLUDE REGEX "/src/game/debug/")
add_library(sillvane_engine STATIC ${_engine})
target_include_directories(sillvane_engine PUBLIC src)
target_include_directories(sillvane_engine SYSTEM PUBLIC ${_sysinc} ${_sysinc}/stb)
target_compile_definitions(sillvane_engine PUBLIC SILLVANE_NO_THREADS=1)
add_library(sillvane_game STATIC ${_game})
target_link_libraries(sillvane_game PUBLIC sillvane_engine)
# No source tree in a page: the package at / is the resource folder (web_main.cpp says so).
target_compile_definitions(sillvane_game PUBLIC SILLVANE_SOURCE_DIR="" SILLVANE_BUILD_DIR=""
  SILLVANE_VERSION="${PROJECT_VERSION}")

# What the page downloads as one package: pictures, scenes, catalogues, the UI theme and the
# font strikes the UI needs.
# Sounds are fetched one by one beside the page, so a browser fetches only the format it decodes;
# the package holds an empty stand-in of each, which tells the audio backend at once which files
# the page has.
set(_pack ${CMAKE_BINARY_DIR}/pack)
file(GLOB _sounds CONFIGURE_DEPENDS RELATIVE ${_src} assets/audio/music/*.ogg assets/audio/music/*.mp3 assets/audio/music/*.wav
     assets/audio/sfx/*.ogg assets/audio/sfx/*.mp3 assets/audio/sfx/*.wav)
set(_sound_standins)
set(_sound_copies)
foreach(sound ${_sounds})
  list(APPEND _sound_standins COMMAND ${CMAKE_COMMAND} -E touch ${_pack}/${sound})
  list(APPEND _sound_copies COMMAND ${CMAKE_COMMAND} -E copy ${_src}/${sound} ${CMAKE_BINARY_DIR}/site/${sound})
endforeach()
# The catalogues only, not the translators' template.
file(GLOB _catalogues CONFIGURE_DEPENDS ${_src}/localization/*.po)
file(GLOB_RECURSE _pack_inputs CONFIGURE_DEPENDS assets/room/* assets/branding/* ui/* localization/* themes/* assets/fonts/terminus/*)
add_custom_command(OUTPUT ${_pack}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_pack}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_pack}/assets ${_pack}/assets/fonts ${_pack}/assets/audio/music ${_pack}/assets/audio/sfx
  ${_sound_standins}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${_src}/assets/room ${_pack}/assets/room
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${_src}/assets/branding ${_pack}/assets/branding
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${_src}/ui ${_pack}/ui
  # The developer panel is not part of a release.
  COMMAND ${CMAKE_COMMAND} -E rm -f ${_pack}/ui/developer_panel.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_pack}/localization
  COMMAND ${CMAKE_COMMAND} -E copy ${_catalogues} ${_pack}/localization/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${_src}/themes ${_pack}/themes
  COMMAND python3 ${_src}/tools/web/subset_fonts.py ${_src}/assets/fonts/terminus ${_pack}/assets/fonts/terminus
  COMMAND ${CMAKE_COMMAND} -E touch ${_pack}.stamp
  DEPENDS ${_pack_inputs} ${_sounds} ${_src}/tools/web/subset_fonts.py
  COMMENT "Collecting the web package"
  VERBATIM)
# The package and its loader script (sillvane_data.js) are made apart from the program, so the
# page can start the package's download before the program's script has been read.
find_program(_python python3 REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sillvane.data ${CMAKE_BINARY_DIR}/sillvane_data.js
  COMMAND ${_python} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py sillvane.data --preload ${_pack}@/
          --js-output=sillvane_data.js
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${_pack}.stamp
  COMMENT "Packing the web package"
  VERBATIM)
add_custom_target(web_pack DEPENDS ${_pack}.stamp ${CMAKE_BINARY_DIR}/sillvane.data ${CMAKE_BINARY_DIR}/sillvane_data.js)

# The program's own files beside its main (the desktop main.cpp is not one of them).
file(GLOB _app CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER _app EXCLUDE REGEX "/(main|web_main|sanitizer_suppressions)\\.cpp$")
add_executable(sillvane src/app/web_main.cpp ${_app})
target_link_libraries(sillvane PRIVATE sillvane_game)
set_target_properties(sillvane PROPERTIES SUFFIX ".js")
add_dependencies(sillvane web_pack)
target_link_options(sillvane PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_sv_js_deliver_callback,_sv_web_sync_files_again,_sv_web_ui_dump
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  --pre-js ${_src}/web/pre.js)
set_property(TARGET sillvane APPEND PROPERTY LINK_DEPENDS ${_src}/web/pre.js)

# The upload: the page at the root, everything by relative path.
set(_site ${CMAKE_BINARY_DIR}/site)
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_site}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_site}/assets/audio/music ${_site}/assets/audio/sfx
  COMMAND ${CMAKE_COMMAND} -E copy ${_src}/web/index.html ${_src}/web/sillvane_yandex_bridge.js ${_site}/
  COMMAND python3 ${_src}/tools/web/page_texts.py ${_src}/localization ${_site}/sillvane_page.js ${_src}/web/sillvane_page.js
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:sillvane>/sillvane.js $<TARGET_FILE_DIR:sillvane>/sillvane.wasm
          ${CMAKE_BINARY_DIR}/sillvane.data ${CMAKE_BINARY_DIR}/sillvane_data.js ${_site}/
  ${_sound_copies}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CMAKE_BINARY_DIR}/sillvane-web.zip
  COMMAND sh -c "cd ${_site} && zip -q -r -9 ${CMAKE_BINARY_DIR}/sillvane-web.zip ."
  DEPENDS sillvane web_pack ${_sounds} ${_src}/web/index.html ${_src}/web/sillvane_yandex_bridge.js ${_src}/web/sillvane_page.js
          ${_src}/tools/web/page_texts.py ${_src}/localization/ui.ru.po ${_src}/localization/ui.en.po
          ${_src}/localization/ui.es.po ${_src}/localization/ui.tr.po
  COMMENT "Writing build-web/site and build-web/sillvane-web.zip"
  VERBATIM)
