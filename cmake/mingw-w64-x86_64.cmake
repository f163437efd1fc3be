# mingw-w64-x86_64.cmake -- cross-building the Windows programs with Debian's mingw-w64
#
#   cmake -S . -B build-win --toolchain cmake/mingw-w64-x86_64.cmake
#
# The -posix compilers: the -win32 flavour, which installing g++-mingw-w64-x86-64 makes the
# default, has no std::thread or std::mutex. Everything links statically, so the .exe files need
# no DLL beside them. Programs the build runs (zarko-assets, the test discovery) and the tests run
# under wine, in a prefix of the build's own (made when the build is configured), quietly, and
# without the .NET and HTML engines a new prefix would otherwise offer to install.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZARKO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZARKO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARKO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARKO_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZARKO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(ZLIB_USE_STATIC_LIBS ON)
find_program(ZARKO_WINE NAMES wine wine64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine
  WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${ZARKO_WINE})
