#!/usr/bin/env bash
# build-cross.sh arm64|s390x [TARGET...] -- the game's programs for another machine, built with
# Debian's cross compilers into build-arm64/ or build-s390x/ (toolchains in cmake/)
#
#   arm64  zarko, zarko-sim and the data; with --package also build-arm64/zarko_VERSION_arm64.deb
#   s390x  zarko-sim, the data and the portable tests (ctest --test-dir build-s390x -L portable)
#
# TARGETs, when given, are built instead of those. Installs what it needs
# (scripts/install-deps.sh cross). The data files are written by the build's own zarko-assets
# under qemu, so a writer that depends on the byte order shows on s390x. Programs run under
# qemu-aarch64 and qemu-s390x; ctest runs them so through CMAKE_CROSSCOMPILING_EMULATOR.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/build-cross.sh arm64|s390x [--package] [TARGET...]" >&2
  exit 2
}

# Debian's s390x packages the build links, unpacked into DIR (see cmake/linux-s390x.cmake).
s390x_sysroot() {
  local dir=$1 stamp=$1/.unpacked
  local debs=(zlib1g zlib1g-dev libpng16-16 libpng-dev)
  [ -f "$stamp" ] && return 0
  rm -rf "$dir" && mkdir -p "$dir/debs"
  (cd "$dir/debs" && apt-get download -qq "${debs[@]/%/:s390x}" libcli11-dev)
  for deb in "$dir"/debs/*.deb; do dpkg-deb -x "$deb" "$dir"; done
  # The programs link statically: without the shared forms no search can pick one.
  rm -rf "$dir/debs" && find "$dir" -name '*.so*' -delete
  touch "$stamp"
}

[ $# -ge 1 ] || usage
arch=$1
shift
package=
if [ "${1:-}" = "--package" ]; then
  package=1
  shift
fi
werror=OFF
[ -n "${CI:-}" ] && werror=ON
common=(-DCMAKE_BUILD_TYPE=Release -DZARKO_WERROR="$werror" -DZARKO_BENCH=OFF)
case "$arch" in
  arm64)
    build=build-arm64
    toolchain=cmake/linux-aarch64.cmake
    options=(-DZARKO_TESTS=OFF)
    targets=(zarko zarko-sim zarko-data)
    ;;
  s390x)
    build=build-s390x
    toolchain=cmake/linux-s390x.cmake
    options=(-DZARKO_SYSROOT="$PWD/$build/sysroot" -DZARKO_SDL=OFF
      -DZARKO_GTEST_SOURCE=/usr/src/googletest)
    targets=(zarko-sim zarko-data zarko-tests)
    ;;
  *) usage ;;
esac
[ $# -gt 0 ] && targets=("$@")
if [ -n "$package" ] && [ "$arch" != arm64 ]; then
  echo "build-cross: --package is for arm64" >&2
  exit 2
fi

./scripts/install-deps.sh cross
[ "$arch" = s390x ] && s390x_sysroot "$PWD/$build/sysroot"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B "$build" --toolchain "$toolchain" "${common[@]}" "${options[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
if [ -n "$package" ]; then
  (cd "$build" && cpack -G DEB >/dev/null)
  ls "$build"/zarko_*_arm64.deb
fi
