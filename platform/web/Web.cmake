# The browser build, included by the top CMakeLists.txt under emcmake (scripts/web.sh runs
# it). The engine, ui and game layers and app/ build from the same sources as on the desktop;
# platform/ swaps its librsvg, cairo and process-spawning files for the browser's in
# platform/web/, and app/web/main.cpp replaces app/main.cpp. The output folder holds the
# page: index.html, page.js, muffora.js, muffora.wasm and muffora.data (the game's data).
set(MUFFORA_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web (lib/, include/)")
set(MUFFORA_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the page is built into")
set(MUFFORA_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH
  "The labels' font, packed at the same path the desktop looks for it")
if(NOT EXISTS "${MUFFORA_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "MUFFORA_WEB_DEPS (${MUFFORA_WEB_DEPS}) holds no web libraries: run scripts/web.sh")
endif()

set(S ${CMAKE_SOURCE_DIR})
file(GLOB_RECURSE WEB_SRCS CONFIGURE_DEPENDS ${S}/engine/*.cpp ${S}/ui/*.cpp ${S}/game/*.cpp)
file(GLOB APP_SRCS CONFIGURE_DEPENDS ${S}/app/*.cpp)
list(FILTER APP_SRCS EXCLUDE REGEX ".*/main\\.cpp$")
file(GLOB PLATFORM_SRCS CONFIGURE_DEPENDS ${S}/platform/*.cpp)
# The desktop's SVG rasteriser (librsvg), PNG files (cairo), program starter and what it
# starts (links, mail), and its gallery and share sheet.
list(FILTER PLATFORM_SRCS EXCLUDE REGEX ".*/platform/(Svg|Png|Links|Spawn|Services)\\.cpp$")
file(GLOB PLATFORM_WEB_SRCS CONFIGURE_DEPENDS ${S}/platform/web/*.cpp)

add_executable(muffora ${WEB_SRCS} ${APP_SRCS} ${PLATFORM_SRCS} ${PLATFORM_WEB_SRCS} ${S}/app/web/main.cpp)
target_include_directories(muffora PRIVATE ${S})
target_include_directories(muffora SYSTEM PRIVATE ${MUFFORA_WEB_DEPS}/include ${MUFFORA_WEB_DEPS}/include/SDL2)
target_compile_definitions(muffora PRIVATE
  MUFFORA_VERSION="${PROJECT_VERSION}"
  # The folder page.js packs the data into (platform/web/BrowserHost.h, kPageAssets).
  MUFFORA_SOURCE_ASSETS="/muffora/assets"
  MUFFORA_INSTALL_ASSETS="/muffora/assets")
# The game catches what the JSON parser and the thread fall-back throw.
target_compile_options(muffora PRIVATE -fexceptions -sUSE_SDL=0
  # clang's notes on code g++ takes as it is: a capture used only in one branch of an
  # `if constexpr`, the older coroutine header this library has, and class/struct mixes.
  -Wno-unused-lambda-capture -Wno-deprecated-experimental-coroutine -Wno-mismatched-tags)

# What SDL's own browser code calls from JavaScript (emscripten's own SDL build adds the same).
# A response file keeps the names' dollar signs away from the build tool's quoting.
file(WRITE ${CMAKE_BINARY_DIR}/sdl-needs.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")

set(L ${MUFFORA_WEB_DEPS}/lib)
target_link_libraries(muffora PRIVATE ${L}/libSDL2_mixer.a ${L}/libSDL2_ttf.a ${L}/libfreetype.a
  ${L}/libSDL2.a ${L}/libsqlite3.a)

# The pictures with words carry their font inside (page.js): the labels' font cut down to
# the letters they use.
file(GLOB ART_SVGS CONFIGURE_DEPENDS ${S}/assets/art/*.svg)
set(ART_FONT ${CMAKE_BINARY_DIR}/art-font.ttf)
add_custom_command(OUTPUT ${ART_FONT}
  COMMAND python3 ${S}/platform/web/art_font.py ${MUFFORA_WEB_FONT} ${S}/assets/art ${ART_FONT}
  DEPENDS ${S}/platform/web/art_font.py ${MUFFORA_WEB_FONT} ${ART_SVGS}
  COMMENT "The pictures' font")
add_custom_target(art_font DEPENDS ${ART_FONT})
add_dependencies(muffora art_font)

# The sound clips, made by the build as on the desktop.
include(${S}/cmake/Sounds.cmake)
add_dependencies(muffora muffora_sounds)

file(GLOB_RECURSE WEB_DATA CONFIGURE_DEPENDS ${S}/assets/*)
list(APPEND WEB_DATA ${MUFFORA_SOUND_FILES})
list(REMOVE_DUPLICATES WEB_DATA)
list(FILTER WEB_DATA EXCLUDE REGEX "\\.md$")
set(PAGE_FILES ${S}/platform/web/page/index.html ${S}/platform/web/page/page.js)
# The game's own web pages (the privacy policy), served beside the page at their places in
# assets/ (platform/web/BrowserLinks.cpp opens them there).
file(GLOB_RECURSE ASSET_PAGES CONFIGURE_DEPENDS RELATIVE ${S}/assets ${S}/assets/*.html)
target_link_options(muffora PRIVATE
  -fexceptions -sUSE_SDL=0 -lidbfs.js
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createMuffora -sINVOKE_RUN=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS','ccall','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_muffora_call','_muffora_page_hidden','_muffora_back_key']"
  @${CMAKE_BINARY_DIR}/sdl-needs.rsp
  "SHELL:--preload-file ${S}/assets@/muffora/assets"
  "SHELL:--exclude-file *.md"
  "SHELL:--preload-file ${MUFFORA_WEB_FONT}@${MUFFORA_WEB_FONT}"
  "SHELL:--preload-file ${ART_FONT}@/muffora/art-font.ttf")
set_target_properties(muffora PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${MUFFORA_WEB_OUT}
  LINK_DEPENDS "${WEB_DATA};${MUFFORA_WEB_FONT};${ART_FONT}")

set(PAGE_OUT)
foreach(f ${PAGE_FILES})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${MUFFORA_WEB_OUT}/${name} DEPENDS ${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${f} ${MUFFORA_WEB_OUT}/${name})
  list(APPEND PAGE_OUT ${MUFFORA_WEB_OUT}/${name})
endforeach()
foreach(rel ${ASSET_PAGES})
  add_custom_command(OUTPUT ${MUFFORA_WEB_OUT}/${rel} DEPENDS ${S}/assets/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${S}/assets/${rel} ${MUFFORA_WEB_OUT}/${rel})
  list(APPEND PAGE_OUT ${MUFFORA_WEB_OUT}/${rel})
endforeach()
add_custom_target(page ALL DEPENDS ${PAGE_OUT})
