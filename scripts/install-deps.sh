#!/usr/bin/env bash
# install-deps.sh [game|package|all] -- installs the Debian packages a build needs, where any are
# missing:
#   game     the game alone: compiler, CMake, SDL2, libpng, zlib, CLI11, toml++ (./play.sh)
#   package  the game and cpack's Debian tools: dpkg-shlibdeps and file (cpack -G DEB)
#   all      everything the test suite builds and runs: the above, GoogleTest, Google Benchmark,
#            clang with its fuzzing runtime, clang-format and clang-tidy, and Xvfb, an X server
#            for the windowed game to lose and to be handled on, with the XTEST and DAMAGE
#            libraries that press its keys and watch its pixels (./test.sh; the default)
set -euo pipefail
game=(g++ cmake make libsdl2-dev libpng-dev zlib1g-dev libcli11-dev libtomlplusplus-dev)
package=("${game[@]}" dpkg-dev file)
all=("${package[@]}" clang clang-format clang-tidy pkg-config libclang-rt-dev libgtest-dev
     libgmock-dev libbenchmark-dev xvfb libxtst-dev libxdamage-dev)
case "${1:-all}" in
  game) packages=("${game[@]}") ;;
  package) packages=("${package[@]}") ;;
  all) packages=("${all[@]}") ;;
  *) echo "install-deps: unknown mode '$1' (game, package or all)" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "install-deps: need root or sudo to install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq || true
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
