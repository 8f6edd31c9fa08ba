# Cross-building for 64-bit Windows with Debian's mingw-w64 (gcc 12, posix threads, so
# std::thread and the rest of the C++ library's threads are there), as `make windows` does.
# Everything links statically: the programs need no DLL beyond Windows' own.
# Libraries built for Windows elsewhere (SDL and the rest, in build-windows/libs) are found by
# passing their prefix as CMAKE_FIND_ROOT_PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")

# Headers and libraries come from the Windows side only; programs (ninja, the compilers) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static archives only, and the compiler's own runtime (libgcc, libstdc++, winpthread) linked in.
# zlib is named outright: the search would take libz.dll.a first, tying the game to zlib1.dll.
set(ZLIB_INCLUDE_DIR /usr/x86_64-w64-mingw32/include CACHE PATH "zlib's headers for Windows")
set(ZLIB_LIBRARY /usr/x86_64-w64-mingw32/lib/libz.a CACHE FILEPATH "zlib for Windows, static")
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
