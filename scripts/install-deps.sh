#!/usr/bin/env bash
# install-deps.sh [game|package|all|cross|windows] -- installs the Debian packages a build needs, where
# any are missing:
#   game     the game alone: compiler, CMake, SDL2, libpng, zlib, CLI11, toml++ (./play.sh)
#   package  the game and cpack's Debian tools: dpkg-shlibdeps and file (cpack -G DEB)
#   all      everything the test suite builds and runs: the above, GoogleTest, Google Benchmark,
#            clang with its fuzzing runtime, clang-format and clang-tidy, and Xvfb, an X server
#            for the windowed game to lose and to be handled on, with the XTEST and DAMAGE
#            libraries that press its keys and watch its pixels (./test.sh; the default)
#   cross    the builds for other machines (scripts/build-cross.sh, scripts/check-everywhere.sh):
#            the arm64 and s390x cross compilers, qemu-user, emscripten, and the arm64 libraries
#            the game links, installed beside the host's (multiarch; the s390x ones are
#            unpacked by build-cross.sh, which needs the s390x architecture's package lists)
#   windows  the Windows build and its tests under wine (scripts/build-windows.sh): mingw-w64's
#            -posix C++ compiler, its zlib, GoogleTest's source, the header-only CLI11 and
#            toml++, wine, and Xvfb and xdotool for the window's tests
set -euo pipefail
game=(g++ cmake make libsdl2-dev libpng-dev zlib1g-dev libcli11-dev libtomlplusplus-dev)
package=("${game[@]}" dpkg-dev file)
all=("${package[@]}" clang clang-format clang-tidy pkg-config libclang-rt-dev libgtest-dev
     libgmock-dev libbenchmark-dev xvfb libxtst-dev libxdamage-dev)
cross=("${package[@]}" g++-aarch64-linux-gnu g++-s390x-linux-gnu qemu-user emscripten googletest
       libsdl2-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64)
windows=(cmake make g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest libcli11-dev
         libtomlplusplus-dev wine wine64 xvfb xdotool)
case "${1:-all}" in
  game) packages=("${game[@]}") ;;
  package) packages=("${package[@]}") ;;
  all) packages=("${all[@]}") ;;
  cross) packages=("${cross[@]}") ;;
  windows) packages=("${windows[@]}") ;;
  *) echo "install-deps: unknown mode '$1' (game, package, all, cross or windows)" >&2; exit 2 ;;
esac
foreign=()
if [ "${1:-all}" = cross ]; then
  for a in arm64 s390x; do
    dpkg --print-foreign-architectures | grep -qx "$a" || foreign+=("$a")
  done
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ ${#foreign[@]} -eq 0 ] && exit 0
[ ${#foreign[@]} -gt 0 ] && echo "adding the architectures: ${foreign[*]}"
[ ${#missing[@]} -gt 0 ] && echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "install-deps: need root or sudo to install ${foreign[*]} ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
for a in "${foreign[@]}"; do "${sudo[@]}" dpkg --add-architecture "$a"; done
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq || true
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
