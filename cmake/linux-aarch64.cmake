# linux-aarch64.cmake -- cross-building for 64-bit ARM with Debian's cross compiler
#
#   cmake -S . -B build-arm64 --toolchain cmake/linux-aarch64.cmake   (scripts/build-cross.sh arm64)
#
# The libraries are Debian's own arm64 packages, installed beside the host's (multiarch, in
# /usr/lib/aarch64-linux-gnu), so the package's Depends are read from them as on amd64. What the
# build runs (zarko-assets, the test discovery) runs under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
find_program(ZARKO_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZARKO_QEMU})
