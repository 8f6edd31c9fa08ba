# The browser build's libraries, built for WebAssembly by scripts/build-web-libraries into
# TB_WEB_LIBS (build-web/libs/prefix), under the names the desktop's build gives them, so the
# layers link them the same way. Each is named by its .a file: emscripten takes -lSDL2 and the like for
# one of its own ports, which it would download.
if(NOT TB_WEB_LIBS)
  message(FATAL_ERROR "TB_WEB_LIBS names the folder of the libraries built for the browser (make web sets it)")
endif()
function(tb_web_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${TB_WEB_LIBS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${TB_WEB_LIBS}/include/SDL2;${TB_WEB_LIBS}/include"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
tb_web_library(ZLIB::ZLIB libz.a)
tb_web_library(PkgConfig::FREETYPE libfreetype.a)
set_property(TARGET PkgConfig::FREETYPE APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${TB_WEB_LIBS}/include/freetype2)
tb_web_library(PkgConfig::SDL2 libSDL2.a)
# No fontconfig in a browser: the page carries the faces the desktop's fontconfig picks, and
# platform/web/font_faces.cpp names them in place of platform/common's.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
set(TB_LEFT_OUT platform/common/font_faces.cpp)
# The game's LoopRestart and ProgramExit are exceptions, in JavaScript's kind (see web.cmake).
add_compile_options(-fexceptions)
