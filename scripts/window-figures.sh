#!/usr/bin/env bash
# window-figures.sh -- the windowed game's costs beside the minimal presenter's, in one run under
# one Xvfb: program + X server CPU, frames shown a second (X DAMAGE), first key press -> pixels
# (XTEST press, DAMAGE reports, the ship's stripe moved), exec to the window shown, the peak
# resident memory, and zarko's --stats line; zarko is measured sharp and in the CRT look.
#
#   scripts/window-figures.sh [--size WxH] [BUILD_DIR] [SECONDS] [TRIALS] [OTHER_ZARKO]
#
# --size gives every window that size, on an X screen of 2560 x 1600 so that 1920 x 1440 fits
# (960 x 720 on 1280 x 1024 without it). OTHER_ZARKO, an older build's zarko, is measured too,
# without options but the size, in the same run.
# Needs Xvfb, xdotool and the build's zarko, zarko-sim, zarko-minimal-presenter and
# zarko-key-to-pixels. Runs on a display of its own without a window manager; leaves nothing
# running.
set -euo pipefail
size=
screen=1280x1024x24
if [ "${1:-}" = "--size" ]; then
  [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]] || { echo "window-figures: --size wants WxH" >&2; exit 2; }
  size=$2
  screen=2560x1600x24
  shift 2
fi
build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
trials=${3:-20}
other=${4:-}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

display=
for n in $(seq 90 120); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xpid=$!
  sleep 0.5
  if kill -0 "$xpid" 2>/dev/null; then display=":$n"; pids+=("$xpid"); break; fi
done
[ -n "$display" ] || { echo "window-figures: no free display for Xvfb" >&2; exit 1; }
export DISPLAY=$display

# The peer shows a frame of the game's own flight.
mkdir -p "$work/page"
(cd "$build/data" && "$build/zarko-sim" --frames 150 --png "$work/page" --png-every 150 >/dev/null)
page="$work/page/frame-000001.png"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
waitWindow() {
  for _ in $(seq 1000); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return 0
    sleep 0.01
  done
  echo "window-figures: no window $1" >&2
  return 1
}

# measure NAME WINDOW COMMAND...: CPU and frames over SECONDS, then the key trials.
measure() {
  local name=$1 window=$2
  shift 2
  local start; start=$(now_ms)
  "$@" >"$work/out" 2>"$work/err" &
  local pid=$!
  pids+=("$pid")
  waitWindow "$window"
  local shown=$(($(now_ms) - start))
  sleep 1.5
  local hz; hz=$(getconf CLK_TCK)
  local p0 x0 t0 p1 x1 t1
  p0=$(ticks "$pid"); x0=$(ticks "$xpid"); t0=$(date +%s.%N)
  local frames; frames=$("$build/zarko-key-to-pixels" frames "$window" "$seconds")
  p1=$(ticks "$pid"); x1=$(ticks "$xpid"); t1=$(date +%s.%N)
  # The CRT look changes the ship's colours, which the key trials look for.
  local latency
  latency=$("$build/zarko-key-to-pixels" latency "$window" "$trials" | tail -1) ||
    latency="key to pixels: not measured"
  local rss; rss=$(awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
  xdotool keydown Escape; sleep 0.15; xdotool keyup Escape
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" \
    -v f="$frames" -v l="$latency" -v w="$shown" -v r="$rss" 'BEGIN {
      s = t1 - t0
      printf "%-28s cpu %5.1f %% + X %5.1f %% = %5.1f %%  | %s | %s | window after %d ms, RSS peak %s MiB\n",
             n, p / hz / s * 100, x / hz / s * 100, (p + x) / hz / s * 100, f, l, w, r }'
  grep -h "stats:" "$work/err" || true
}

export XDG_CONFIG_HOME="$work/config"
cd "$build/data"
sized=()
[ -n "$size" ] && sized=(--size "$size")
measure "minimal presenter" zarko-minimal-presenter \
  "$build/zarko-minimal-presenter" "$page" $((seconds + 60)) ${size:+"$size"}
measure "zarko" zarko "$build/zarko" "${sized[@]}" --stats
measure "zarko --look crt" zarko "$build/zarko" "${sized[@]}" --look crt --stats
measure "zarko --pacing vrr" zarko "$build/zarko" "${sized[@]}" --pacing vrr --stats
if [ -n "$other" ]; then measure "zarko ($other)" zarko "$other" "${sized[@]}"; fi
