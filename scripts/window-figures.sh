#!/usr/bin/env bash
# window-figures.sh -- the windowed game's costs beside the minimal presenter's, in one run under
# one Xvfb: program + X server CPU, frames shown a second (X DAMAGE), first key press -> pixels
# (XTEST press, DAMAGE reports, the ship's stripe moved), exec to the window mapped and to its
# first picture, the peak resident memory, and zarko's --stats line; zarko is measured sharp
# and in the CRT look.
#
#   scripts/window-figures.sh [--size WxH | --fullscreen] [--rounds N] [--display :N]
#                             [BUILD_DIR] [SECONDS] [TRIALS] [OTHER_ZARKO]
#
# --size gives every window that size, on an X screen of 2560 x 1600 so that 1920 x 1440 fits
# (960 x 720 on 1280 x 1024 without it). --fullscreen runs zarko --fullscreen on a screen of
# 1920 x 1080 (borderless, no window manager) beside the presenter in a window as large as the
# screen. --rounds alternates the presenter and zarko (and OTHER_ZARKO, an older build's zarko,
# run with the same options) N times and ends with each round's CPU ratio and their median; the
# CRT look and vrr pacing are measured once, after the rounds. --display picks the X display
# (the first free one from :90 without it).
# Needs Xvfb, xdotool and the build's zarko, zarko-sim, zarko-minimal-presenter and
# zarko-key-to-pixels. Runs on a display of its own without a window manager; leaves nothing
# running.
set -euo pipefail
size=
screen=1280x1024x24
fullscreen=
rounds=1
display=
while [ $# -gt 0 ]; do
  case "$1" in
    --size)
      [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]] || { echo "window-figures: --size wants WxH" >&2; exit 2; }
      size=$2 screen=2560x1600x24
      shift 2 ;;
    --fullscreen) fullscreen=1 size=1920x1080 screen=1920x1080x24; shift ;;
    --rounds)
      [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "window-figures: --rounds wants N" >&2; exit 2; }
      rounds=$2
      shift 2 ;;
    --display)
      [[ "${2:-}" =~ ^:[0-9]+$ ]] || { echo "window-figures: --display wants :N" >&2; exit 2; }
      display=$2
      shift 2 ;;
    *) break ;;
  esac
done
build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
trials=${3:-20}
other=${4:-}
work=$(mktemp -d)
pids=()
cleanup() {
  # Each waited for, so the display is free again when the script ends.
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

startXvfb() {
  Xvfb "$1" -screen 0 "$screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xpid=$!
  sleep 0.5
  kill -0 "$xpid" 2>/dev/null || return 1
  pids+=("$xpid")
}
if [ -n "$display" ]; then
  startXvfb "$display" || { echo "window-figures: Xvfb cannot start on $display" >&2; exit 1; }
else
  for n in $(seq 90 120); do
    [ -e "/tmp/.X$n-lock" ] && continue
    startXvfb ":$n" && { display=":$n"; break; }
  done
  [ -n "$display" ] || { echo "window-figures: no free display for Xvfb" >&2; exit 1; }
fi
export DISPLAY=$display

# The peer shows a frame of the game's own flight.
mkdir -p "$work/page"
(cd "$build/data" && "$build/zarko-sim" --frames 150 --png "$work/page" --png-every 150 >/dev/null)
page="$work/page/frame-000001.png"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ns() { date +%s%N; }
# waitLine FILE PATTERN: until a line of FILE matches (10 s at most).
waitLine() {
  for _ in $(seq 1000); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.01
  done
  return 1
}

# measure NAME WINDOW COMMAND...: exec to the first picture, CPU and frames over SECONDS, then
# the key trials; the CPU of program + X goes to $cpu.
measure() {
  local name=$1 window=$2
  shift 2
  "$build/zarko-key-to-pixels" first "$window" >"$work/first" &
  local watcher=$!
  waitLine "$work/first" '^ready' || { echo "window-figures: the watcher did not start" >&2; exit 1; }
  local start; start=$(now_ns)
  "$@" >"$work/out" 2>"$work/err" &
  local pid=$!
  pids+=("$pid")
  wait "$watcher" || { echo "window-figures: no picture from $name" >&2; cat "$work/err" >&2; exit 1; }
  local mapped picture
  mapped=$(awk -v s="$start" '/^mapped/ {printf "%d", ($2 - s) / 1e6}' "$work/first")
  picture=$(awk -v s="$start" '/^picture/ {printf "%d", ($2 - s) / 1e6}' "$work/first")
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
  cpu=$(awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.4f", (p + x) / hz / (t1 - t0) * 100 }')
  awk -v n="$name" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" \
    -v f="$frames" -v l="$latency" -v m="$mapped" -v w="$picture" -v r="$rss" 'BEGIN {
      s = t1 - t0
      printf "%-28s cpu %5.1f %% + X %5.1f %% = %5.1f %%  | %s | %s | mapped after %d ms, first picture after %d ms, RSS peak %s MiB\n",
             n, p / hz / s * 100, x / hz / s * 100, (p + x) / hz / s * 100, f, l, m, w, r }'
  grep -h "stats:" "$work/err" || true
}

export XDG_CONFIG_HOME="$work/config"
cd "$build/data"
sized=()
if [ -n "$fullscreen" ]; then
  sized=(--fullscreen)
elif [ -n "$size" ]; then
  sized=(--size "$size")
fi
ratios=()
others=()
for round in $(seq "$rounds"); do
  measure "minimal presenter" zarko-minimal-presenter \
    "$build/zarko-minimal-presenter" "$page" $((seconds + 60)) ${size:+"$size"}
  peer=$cpu
  measure "zarko" zarko "$build/zarko" "${sized[@]}" --stats
  ratios+=("$(awk -v a="$cpu" -v b="$peer" 'BEGIN { printf "%.3f", a / b }')")
  if [ -n "$other" ]; then
    measure "zarko ($other)" zarko "$other" "${sized[@]}"
    others+=("$(awk -v a="$cpu" -v b="$peer" 'BEGIN { printf "%.3f", a / b }')")
  fi
  echo "round $round: zarko / presenter, program + X: ${ratios[-1]}${other:+, other ${others[-1]:-}}"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "median of $rounds rounds: zarko / presenter $(median "${ratios[@]}")${other:+, other $(median "${others[@]}")}"
measure "zarko --look crt" zarko "$build/zarko" "${sized[@]}" --look crt --stats
measure "zarko --pacing vrr" zarko "$build/zarko" "${sized[@]}" --pacing vrr --stats
