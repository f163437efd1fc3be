#!/usr/bin/env bash
# web.sh -- the game in a browser page
#
#   ./web.sh [serve] [--port N]   build, then serve build-web/ on 127.0.0.1 (port 8000, or the
#                                 next free one) and print the page's address
#   ./web.sh build                build build-web/zarko.html and the files it loads
#   ./web.sh test                 build, then run the browser tests (tests/web) in headless chromium
#   ./web.sh bench                build, then print the page's sizes, first frame and frame rates
#
# Installs what it needs: Debian's emscripten (and for test and bench chromium, and the
# playwright-core pinned in tests/web/package-lock.json). The data files come from the native
# build's zarko-assets in build/, configured here when it is missing.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

usage() {
  echo "usage: ./web.sh [serve [--port N] | build | test | bench]" >&2
  exit 2
}

need_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "web: installing ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "web: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq || true
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
}

# Debian's emscripten with Debian's python and node modules, whichever python3 and node come
# first on PATH (its JS optimiser needs acorn from /usr/share/nodejs).
emscripten_env() {
  export EMSDK_PYTHON=/usr/bin/python3
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}

native() {
  ./scripts/install-deps.sh
  [ -f build/CMakeCache.txt ] || cmake --preset release >/dev/null
  cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target zarko-data zarko-sim zarko-web-icons
}

build() {
  need_packages emscripten terser
  native
  emscripten_env
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DZARKO_WERROR="$werror" \
    -DZARKO_WEB_DATA="$root/build/data" -DZARKO_WEB_ICONS="$root/build/web-icons" >/dev/null
  cmake --build build-web -j "$(nproc 2>/dev/null || echo 2)"
  echo "web: built build-web/zarko.html"
}

browser_tools() {
  need_packages chromium
  command -v npm >/dev/null || need_packages npm
  # playwright-core drives the chromium found on PATH; it never fetches a browser of its own.
  export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
  local stamp=tests/web/node_modules/.zarko-lock
  if ! cmp -s tests/web/package-lock.json "$stamp" 2>/dev/null; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    cp tests/web/package-lock.json "$stamp"
  fi
}

command=serve
if [ $# -gt 0 ] && [[ "$1" != --* ]]; then
  command=$1
  shift
fi
case "$command" in
  build)
    [ $# -eq 0 ] || usage
    build
    ;;
  serve)
    port=8000
    while [ $# -gt 0 ]; do
      case "$1" in
        --port) [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -lt 65536 ] || usage
                port=$2; shift 2 ;;
        *) usage ;;
      esac
    done
    build
    command -v node >/dev/null || need_packages nodejs
    exec node platform/web/serve.mjs build-web --port "$port"
    ;;
  test)
    [ $# -eq 0 ] || usage
    build
    browser_tools
    cd tests/web && exec node --test --test-concurrency=1
    ;;
  bench)
    [ $# -eq 0 ] || usage
    build
    browser_tools
    exec node tests/web/bench.mjs
    ;;
  *) usage ;;
esac
