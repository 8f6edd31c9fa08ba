# The Windows build (make windows), cross-built with cmake/x86_64-w64-mingw32.cmake: the
# libraries scripts/build-windows-libs built from Debian's sources stand in for the pkg-config
# modules of the Linux build, under the same names, so the layers link as they do on Linux.
find_package(SDL2 REQUIRED CONFIG)
find_package(freetype REQUIRED CONFIG)
find_package(ZLIB REQUIRED)
foreach(module SDL2=SDL2::SDL2-static FREETYPE=freetype)
  string(REPLACE "=" ";" module ${module})
  list(GET module 0 name)
  list(GET module 1 target)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
  target_link_libraries(PkgConfig::${name} INTERFACE ${target})
endforeach()
# The programs' main stays their own (platform/os/windows/main.cpp); SDL does not wrap it.
add_compile_definitions(SDL_MAIN_HANDLED)
set(TB_OS windows)

# STOPGAP of the port's first phase: the POSIX calls of platform/posix, platform/common,
# platform/sdl, the companion and the tests, and fontconfig, stand in on Win32 (their headers
# first on the include path, beside the system's), until the OS interface's Win32 side replaces
# them. Only the platform's implementations and what links them see these headers.
add_library(tb_posix_on_windows STATIC ${PROJECT_SOURCE_DIR}/platform/posix_on_windows/stand_ins.cpp
                                       ${PROJECT_SOURCE_DIR}/platform/posix_on_windows/fonts.cpp)
target_include_directories(tb_posix_on_windows SYSTEM BEFORE PUBLIC ${PROJECT_SOURCE_DIR}/platform/posix_on_windows/include)
target_compile_definitions(tb_posix_on_windows PUBLIC _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
# POSIX's rename() replaces a file, the CRT's does not: every call goes to the stand-in's.
target_link_options(tb_posix_on_windows INTERFACE -Wl,--wrap=rename)
set(TB_OS_STAND_INS tb_posix_on_windows)
# No fontconfig: the stand-in above answers for it.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)
target_link_libraries(PkgConfig::FONTCONFIG INTERFACE tb_posix_on_windows)

# The fonts that stand in where Windows lacks the game's own (Liberation Sans for Arial, DejaVu
# Sans for Verdana, its condensed cut for Tahoma), from Debian's packages, in the program folder.
set(TB_BUNDLED_FONTS
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf)
add_custom_target(bundled_fonts ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/game/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TB_BUNDLED_FONTS} ${CMAKE_BINARY_DIR}/game/fonts
  COMMENT "Putting the stand-in fonts in the program folder")
