# linux-s390x.cmake -- cross-building for IBM Z (big-endian) with Debian's cross compiler
#
#   cmake -S . -B build-s390x --toolchain cmake/linux-s390x.cmake -DZARKO_SYSROOT=DIR
#                                                                  (scripts/build-cross.sh s390x)
#
# The host's libc6 is often newer than the archive's s390x one, so multiarch cannot install the
# s390x libraries beside it: ZARKO_SYSROOT is Debian's s390x packages unpacked (libpng, zlib,
# CLI11), GoogleTest is built from its source (ZARKO_GTEST_SOURCE), the C library is the cross
# compiler's own, and the programs link statically so that qemu-s390x runs them without a
# loader of their machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZARKO_SYSROOT)
if(NOT ZARKO_SYSROOT)
  message(FATAL_ERROR "linux-s390x.cmake: set ZARKO_SYSROOT to the unpacked s390x packages")
endif()
set(CMAKE_FIND_ROOT_PATH ${ZARKO_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
find_program(ZARKO_QEMU qemu-s390x REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZARKO_QEMU})
