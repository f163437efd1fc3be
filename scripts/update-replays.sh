#!/usr/bin/env bash
# update-replays.sh [BUILD_DIR] -- rewrites the expected checkpoints replays/*.crc with the build
#
# Each replays/NAME.keys is played by zarko-sim with the options on its "# replay:" line until
# its "esc down" event; the crc of the picture shown every 64 frames and on the last frame goes
# into replays/NAME.crc. Run it after a deliberate change to the picture or the game's rules,
# look at what changed, and commit the new files with that change.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target zarko-sim zarko-data >/dev/null
state=$(mktemp)
trap 'rm -f "$state"' EXIT
for keys in replays/*.keys; do
  name=${keys%.keys}
  options=$(sed -n 's/^# replay: //p' "$keys")
  last=$(awk '$2 == "esc" && $3 == "down" { print $1 }' "$keys")
  if [ -z "$last" ]; then
    echo "update-replays: $keys has no esc down event" >&2
    exit 1
  fi
  # shellcheck disable=SC2086 # the options are words
  "$build/zarko-sim" $options --keys "$keys" --frames "$last" --data "$build/data" \
    --state "$state" >/dev/null
  {
    echo "# frame and crc of the picture shown, every 64 frames and on the last frame"
    echo "# written by scripts/update-replays.sh from $(basename "$keys")"
    sed -E 's/^\{"frame":([0-9]+),.*"crc":([0-9]+),.*$/\1 \2/' "$state" |
      awk -v last="$last" '$1 % 64 == 0 || $1 == last { printf "%d %08x\n", $1, $2 }'
  } >"$name.crc"
  echo "$name.crc: $(grep -vc '^#' "$name.crc") checkpoints to frame $last"
done
