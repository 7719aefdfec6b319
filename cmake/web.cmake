# The browser build (Emscripten): the game over WebGL 2 and Web Audio, driven by the page's
# frame loop, and the same game headless under node for comparing event logs with the native
# build. Included from the top-level file in place of the native targets.

# The toolchain only looks inside its own sysroot; the header-only libraries come from the
# host through a folder of links to just them, as the host's whole include folder would bring
# its C library headers along and break the build.
set(SNIPWIRE_WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${SNIPWIRE_WEB_HOST_HEADERS})
foreach(dir glm nlohmann stb)
  file(CREATE_LINK /usr/include/${dir} ${SNIPWIRE_WEB_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()

# The size levers: no exceptions, no RTTI where the code allows, link-time optimisation.
set(SNIPWIRE_WEB_OPT -O2 CACHE STRING "Optimisation level of the web build")
add_compile_options(${SNIPWIRE_WEB_OPT} -flto -fno-exceptions)
add_link_options(${SNIPWIRE_WEB_OPT} -flto --closure=0 -sALLOW_MEMORY_GROWTH=1)

file(GLOB_RECURSE SNIPWIRE_WEB_GAME_SOURCES CONFIGURE_DEPENDS
  src/platform/*.cpp src/content/*.cpp src/flow/*.cpp src/track/*.cpp src/bomb/*.cpp
  src/runner/*.cpp src/ui/*.cpp src/backend/common/*.cpp src/backend/headless/*.cpp
  src/backend/web/url_options.cpp)
add_library(snipwire_web_core STATIC ${SNIPWIRE_WEB_GAME_SOURCES})
target_include_directories(snipwire_web_core PUBLIC src)
target_include_directories(snipwire_web_core SYSTEM PUBLIC
  src/backend/web/compat ${SNIPWIRE_WEB_HOST_HEADERS} ${SNIPWIRE_WEB_HOST_HEADERS}/stb)
target_compile_definitions(snipwire_web_core PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
target_compile_definitions(snipwire_web_core PRIVATE
  SNIPWIRE_ATTRIBUTION_TOKEN="${SNIPWIRE_ATTRIBUTION_TOKEN}")

# The built-in players, above every backend as natively.
add_library(snipwire_web_app STATIC src/app/autoplayer.cpp src/app/level_watcher.cpp)
target_link_libraries(snipwire_web_app PUBLIC snipwire_web_core)

# The font is baked into a glyph atlas on the build machine, so the page ships the atlas of
# the characters the game shows rather than the font file.
find_program(SNIPWIRE_HOST_CXX NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(SNIPWIRE_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(SNIPWIRE_BAKED_FONT ${CMAKE_BINARY_DIR}/baked_font.cpp)
add_custom_command(OUTPUT ${SNIPWIRE_BAKED_FONT}
  COMMAND ${SNIPWIRE_HOST_CXX} -std=c++20 -O1 -DGLM_FORCE_XYZW_ONLY -I${CMAKE_SOURCE_DIR}/src
    -I/usr/include/stb ${CMAKE_SOURCE_DIR}/src/tools/bake_font.cpp
    ${CMAKE_SOURCE_DIR}/src/backend/gl/font_atlas.cpp ${CMAKE_SOURCE_DIR}/src/backend/gl/font_atlas_baked.cpp -lstb -o ${CMAKE_BINARY_DIR}/bake_font
  COMMAND ${CMAKE_BINARY_DIR}/bake_font ${SNIPWIRE_FONT_FILE} ${SNIPWIRE_BAKED_FONT}
  DEPENDS src/tools/bake_font.cpp src/backend/gl/font_atlas.cpp src/backend/gl/font_atlas_baked.cpp src/backend/gl/font_atlas.hpp
  COMMENT "Baking the font atlas")

# The page's main() lives with the other programs' in app/.
file(GLOB SNIPWIRE_WEB_PAGE_SOURCES CONFIGURE_DEPENDS
  src/backend/gl/*.cpp src/backend/web/*.cpp src/app/web_main.cpp)
list(FILTER SNIPWIRE_WEB_PAGE_SOURCES EXCLUDE REGEX ".*/web/url_options\\.cpp$")
add_executable(snipwire_web ${SNIPWIRE_WEB_PAGE_SOURCES} ${SNIPWIRE_BAKED_FONT})
# What the page ships goes into site/, and nothing else.
set(SNIPWIRE_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(snipwire_web PROPERTIES OUTPUT_NAME snipwire SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${SNIPWIRE_WEB_SITE})
target_compile_definitions(snipwire_web PRIVATE SNIPWIRE_BAKED_FONT=1)
target_link_libraries(snipwire_web PRIVATE snipwire_web_app)
target_link_options(snipwire_web PRIVATE
  -sENVIRONMENT=web -sFILESYSTEM=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal
  -sEXPORTED_FUNCTIONS=_main,_snipwire_state,_snipwire_text_entry,_snipwire_text_submit
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall)

# The page: the shell, its manifest, icons and worker, copied beside the code.
file(GLOB SNIPWIRE_WEB_SHELL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
foreach(file ${SNIPWIRE_WEB_SHELL})
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${SNIPWIRE_WEB_SITE}/${name} COPYONLY)
endforeach()

# The headless game under node, reading and writing real files.
add_executable(snipwire_node src/app/node_main.cpp)
set_target_properties(snipwire_node PROPERTIES SUFFIX .js)
target_link_libraries(snipwire_node PRIVATE snipwire_web_app)
target_link_options(snipwire_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
