#!/usr/bin/env bash
# check-everywhere.sh [TARGET...] -- every demo played on every machine the game builds for
#
# Plays each demo in replays/ and a random one recorded here by the native zarko-sim (30,000
# frames of random keys, seed 1) with each target's zarko-sim --play, and prints one line per
# target and demo: `TARGET DEMO equal`, or `TARGET DEMO frame N` where it first differs (or
# `TARGET DEMO failed: ...` for a run that ended otherwise). Exits 1 on any difference or any
# target it could not build. Each target's build and play times go to stderr.
#
#   x86_64  the native build, build/ (configured as the release preset when missing)
#   arm64   scripts/build-cross.sh arm64 under qemu-aarch64
#   s390x   scripts/build-cross.sh s390x under qemu-s390x (big-endian)
#   wasm    zarko-sim's demo check built by emscripten for node, build-wasm/
#   win64   scripts/build-windows.sh under wine, once that script exists
#
# The cross builds stay in their folders, so a second run only plays. The data files of arm64
# and s390x are their own zarko-assets' under qemu; wasm reads the native ones.
set -euo pipefail
cd "$(dirname "$0")/.."
all=(x86_64 arm64 s390x wasm win64)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
  [[ " ${all[*]} " == *" $t "* ]] || { echo "check-everywhere: unknown target '$t' (${all[*]})" >&2; exit 2; }
done
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
work=$PWD/build/check-everywhere

native() {
  ./scripts/install-deps.sh
  [ -f build/CMakeCache.txt ] || cmake --preset release >/dev/null
  cmake --build build -j "$jobs" --target zarko-sim zarko-data
}

node_sim() {
  ./scripts/install-deps.sh cross
  export EMSDK_PYTHON=/usr/bin/python3
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release -DZARKO_NODE_SIM=ON \
    -DZARKO_WERROR="$werror" >/dev/null
  cmake --build build-wasm -j "$jobs"
}

# build TARGET: builds it quietly (the log kept in build/check-everywhere/TARGET.log) and sets
# run (the command before zarko-sim's arguments) and data.
build() {
  case "$1" in
    x86_64) native && run=(build/zarko-sim) && data=build/data ;;
    arm64) ./scripts/build-cross.sh arm64 zarko-sim zarko-data &&
      run=(qemu-aarch64 build-arm64/zarko-sim) && data=build-arm64/data ;;
    s390x) ./scripts/build-cross.sh s390x zarko-sim zarko-data &&
      run=(qemu-s390x build-s390x/zarko-sim) && data=build-s390x/data ;;
    wasm) node_sim && run=(node build-wasm/zarko-sim.js) && data=build/data ;;
    win64) ./scripts/build-windows.sh &&
      run=(env WINEPREFIX="$PWD/build-win/wine" WINEDEBUG=-all wine build-win/zarko-sim.exe) &&
      data=build-win/data ;;
  esac
}

# play TARGET DEMO: prints the demo's line for the target; fails when it is not equal.
play() {
  local out err rc=0 name
  name=$(basename "$2")
  # Windows programs end their lines with CR LF.
  out=$("${run[@]}" --play "$2" --data "$data" 2>"$work/stderr" | tr -d '\r') || rc=$?
  err=$(tail -n 1 "$work/stderr" | tr -d '\r')
  if [ $rc -eq 0 ] && grep -q '^demo: [0-9]* frames, [0-9]* checkpoints equal$' <<<"$out"; then
    echo "$1 $name equal"
  elif [[ "$err" =~ :\ frame\ ([0-9]+): ]]; then
    echo "$1 $name frame ${BASH_REMATCH[1]}"
    return 1
  else
    echo "$1 $name failed: exit $rc${err:+: $err}"
    return 1
  fi
}

mkdir -p "$work"
native >"$work/x86_64.log" 2>&1 || { echo "check-everywhere: the native build failed (see $work/x86_64.log)" >&2; exit 1; }
random=$work/random.demo
rm -f "$random"
build/zarko-sim --frames 30000 --random-keys 1 --seed 1 --record "$random" --data build/data >/dev/null
demos=(replays/*.demo "$random")

failed=0
for t in "${targets[@]}"; do
  if [ "$t" = win64 ] && [ ! -x scripts/build-windows.sh ]; then
    echo "check-everywhere: win64 left out: there is no Windows build (scripts/build-windows.sh) yet" >&2
    continue
  fi
  start=$SECONDS
  if ! build "$t" >"$work/$t.log" 2>&1; then
    echo "$t build failed (see $work/$t.log); its last lines:"
    tail -n 25 "$work/$t.log" | sed 's/^/  /'
    failed=1
    continue
  fi
  built=$((SECONDS - start))
  for d in "${demos[@]}"; do play "$t" "$d" || failed=1; done
  echo "check-everywhere: $t built in ${built} s, played in $((SECONDS - start - built)) s" >&2
done
exit $failed
