#!/usr/bin/env bash
# check-windows-window.sh -- zarko.exe in its window under wine, on an X server of its own
#
# Needs build-win/ (scripts/build-windows.sh). Checks, as a player would:
#   - zarko.exe --play replays/idle.demo ends with "demo: N frames, K checkpoints equal", exit 0,
#     and its --stats line finds the game's x87 control word 0x37f after every frame's calls into
#     Windows (wine starts threads at 0x37f: what this can catch is a call that changes it);
#   - in a live game recorded with --record, Space held for 150 ms through the X server (xdotool)
#     reaches the game: the demo holds its press and release;
#   - F12 writes zarko-0001.png whose page is one zarko-sim.exe shows replaying that demo;
#   - Escape ends the game with 0, and its --stats line says why --pacing display ran as retrace
#     (wine's desktop is not composed);
#   - the window carries the program's icon at the title bar's and the taskbar's sizes.
# Prints one line per check; exits 1 when any fails.
set -euo pipefail
cd "$(dirname "$0")/.."
win=$PWD/build-win
[ -x "$win/zarko.exe" ] || { echo "check-windows-window: no $win/zarko.exe (run scripts/build-windows.sh)" >&2; exit 1; }
work=$(mktemp -d)
server=
export WINEPREFIX="$win/wine" WINEDEBUG=-all
cleanup() {
  # The prefix's programs (wine's own too) go before their X server does.
  wineserver -k 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# An X server of its own, on the first free display from :126 up.
for n in 126 226 326 426 526; do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
  server=$!
  export DISPLAY=":$n"
  for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done
  break
done
[ -n "$server" ] || { echo "check-windows-window: no free X display" >&2; exit 1; }
failed=0
check() { # check WHAT CONDITION-STATUS
  if [ "$2" -eq 0 ]; then echo "window $1: ok"; else echo "window $1: FAILED"; failed=1; fi
}

out=$(wine "$win/zarko.exe" --play replays/idle.demo --data "$win/data" --stats 2>&1 | tr -d '\r') &&
  rc=0 || rc=$?
grep -q '^demo: [0-9]* frames, [0-9]* checkpoints equal$' <<<"$out" && [ $rc -eq 0 ]
check "idle.demo played equal" $?
grep -q '^zarko: stats: .*x87 control word 0x37f)$' <<<"$out" && ok=0 || ok=1
check "the game's thread kept the x87 control word 0x37f" $ok

# The live game: screenshots land in the folder it was started from.
(cd "$work" && wine "$win/zarko.exe" --data "$win/data" --record "$work/live.demo" \
  --pacing display --stats >"$work/game.out" 2>&1; echo $? >"$work/game.rc") &
game=$!
window=$(xdotool search --sync --name '^zarko$' | head -n 1)
sleep 1
icons=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -ao 'Icon ([0-9]* x [0-9]*)' || true)
[ "$icons" = $'Icon (32 x 32)\nIcon (16 x 16)' ] && ok=0 || ok=1
check "has the program's icon" $ok
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool keydown space; sleep 0.15; xdotool keyup space
sleep 0.3
xdotool key F12
sleep 0.5
xdotool keydown Escape; sleep 0.15; xdotool keyup Escape
for _ in $(seq 200); do [ -s "$work/game.rc" ] && break; sleep 0.05; done
[ -s "$work/game.rc" ] || kill "$game" 2>/dev/null
wait "$game" 2>/dev/null || true
[ "$(cat "$work/game.rc" 2>/dev/null)" = 0 ] && ok=0 || ok=1
check "Escape ends the game with 0" $ok
grep -q '(pacing display: the desktop is not composed, no refresh to wait on, ran as retrace;' \
  "$work/game.out" && ok=0 || ok=1
check "--pacing display says it ran as retrace" $ok
grep -q ' space down$' "$work/live.demo" 2>/dev/null && grep -q ' space up$' "$work/live.demo"
check "a key held through the X server reaches the game" $?

mkdir "$work/frames"
wine "$win/zarko-sim.exe" --play "$work/live.demo" --data "$win/data" --png "$work/frames" \
  >/dev/null 2>&1 || true
python3 - "$work/zarko-0001.png" "$work/frames" <<'EOF' && ok=0 || ok=1
import os, struct, sys, zlib
def page(path):
    data = open(path, 'rb').read()
    at, chunks = 8, {}
    while at < len(data):
        n, = struct.unpack('>I', data[at:at + 4])
        kind = data[at + 4:at + 8]
        chunks[kind] = chunks.get(kind, b'') + data[at + 8:at + 8 + n]
        at += 12 + n
    return chunks[b'PLTE'], zlib.decompress(chunks[b'IDAT'])
shot = page(sys.argv[1])
frames = sorted(os.listdir(sys.argv[2]))
sys.exit(0 if any(page(os.path.join(sys.argv[2], f)) == shot for f in frames) else 1)
EOF
check "F12's screenshot is a page the simulator shows for the same demo" $ok
exit $failed
