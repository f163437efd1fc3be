#!/usr/bin/env bash
# build-windows.sh -- cross-builds the Windows programs into build-win/ with mingw-w64
#
#   ./scripts/build-windows.sh [TARGET...]     (default: everything, the portable tests included)
#
# Installs what the cross build needs (scripts/install-deps.sh windows), configures the
# `windows` preset (cmake/mingw-w64-x86_64.cmake: static .exe files, wine as the emulator),
# builds, and without TARGETs ends with the zip, build-win/zarko-VERSION-win64.zip (zarko.exe,
# zarko-sim.exe, zarko-assets.exe, the data files, README.txt). The build itself runs
# zarko-assets.exe under wine, in build-win/wine, the prefix of the build's own;
# `ctest --test-dir build-win` then runs the portable tests there.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh windows
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset windows >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build-win -j "$jobs" "${targets[@]}"
[ $# -gt 0 ] || (cd build-win && cpack -G ZIP >/dev/null)
