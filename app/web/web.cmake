# The game as a page (make web): the same layers, the browser's platform (platform/web) and its
# main, linked by emscripten into tidebreaker.js and tidebreaker.wasm, with the pictures, sounds
# and faces packed into tidebreaker.data, beside index.html and the game's own page.
add_subdirectory(companion)  # the synthesiser, which plays the music inside the page
tb_layer(tb_platform_web platform/web ASIDE ALSO platform/common/ platform/posix/ platform/os/os.hpp platform/sdl/ companion/
  LINKS tb_platform_sdl tb_synth)

set(WEB_OUT ${PROJECT_SOURCE_DIR}/build-web)
if(TB_WEB_OUT)
  set(WEB_OUT ${TB_WEB_OUT})
endif()
set(WEB_DATA ${CMAKE_BINARY_DIR}/data)

# What the program finds in its folder (/game in the page's file system): the pictures, the
# effects and the faces that stand in for Arial, Tahoma and Verdana (the ones Debian's fontconfig
# picks on a desktop, so a page draws its text as the desktop does).
set(WEB_FACES
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf)
file(GLOB WEB_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/pictures/*)
file(GLOB WEB_SOUNDS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/sounds/*.wav)
add_custom_command(OUTPUT ${WEB_DATA}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_DATA}/assets/pictures ${WEB_DATA}/sound ${WEB_DATA}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PICTURES} ${WEB_DATA}/assets/pictures/
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_SOUNDS} ${WEB_DATA}/sound/
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_FACES} ${WEB_DATA}/fonts/
  # The faces' licenses travel with them.
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-liberation2/copyright ${WEB_DATA}/fonts/Liberation-copyright.txt
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-dejavu-core/copyright ${WEB_DATA}/fonts/DejaVu-copyright.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_DATA}.stamp
  DEPENDS ${WEB_PICTURES} ${WEB_SOUNDS} ${WEB_FACES}
  COMMENT "Laying out the page's program folder")
add_custom_target(web_data DEPENDS ${WEB_DATA}.stamp)

# The page's pictures, sounds and faces are in its own folder (/game), never elsewhere.
target_compile_definitions(tb_platform_common PRIVATE TIDEBREAKER_ASSETS_FROM_PROGRAM=".")

add_executable(tidebreaker app/web/web_main.cpp app/replay_options.cpp)
target_link_libraries(tidebreaker PRIVATE tb_runtime tb_platform_web tb_platform_replay)
target_compile_definitions(tidebreaker PRIVATE TIDEBREAKER_VERSION="${PROJECT_VERSION}")
add_dependencies(tidebreaker web_data)
set_target_properties(tidebreaker PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT} SUFFIX .js
  LINK_DEPENDS "${WEB_DATA}.stamp;${PROJECT_SOURCE_DIR}/platform/web/web_platform.js")
target_link_options(tidebreaker PRIVATE
  # The frame loop waits inside a frame as on the desktop: Asyncify lets a wait give the page
  # back to the browser and come back to the same place. Its exceptions are JavaScript's:
  # -fwasm-exceptions breaks this emscripten's Asyncify pass.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['tb_web_sleep']" -fexceptions
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','callMain']"
  --js-library ${PROJECT_SOURCE_DIR}/platform/web/web_platform.js
  --preload-file ${WEB_DATA}@/game)

# The page itself and the game's own page (the title's Website button opens it in a new tab),
# copied whenever they change, without linking the program again.
set(WEB_PAGE_FILES ${PROJECT_SOURCE_DIR}/app/web/index.html ${PROJECT_SOURCE_DIR}/app/web/page.js
  ${PROJECT_SOURCE_DIR}/app/web/page.css ${PROJECT_SOURCE_DIR}/assets/pictures/icon.png)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page.stamp
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE_FILES} ${WEB_OUT}/
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${WEB_OUT}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page.stamp
  DEPENDS ${WEB_PAGE_FILES} ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Laying out the page")
# The game's page names the license served beside it.
set(TIDEBREAKER_COPYRIGHT_FILE ../LICENSE.txt)
configure_file(${PROJECT_SOURCE_DIR}/assets/page/index.html ${WEB_OUT}/page/index.html @ONLY)
add_custom_target(web_page DEPENDS ${CMAKE_BINARY_DIR}/page.stamp)
add_dependencies(tidebreaker web_page)
