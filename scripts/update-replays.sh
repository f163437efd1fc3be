#!/usr/bin/env bash
# update-replays.sh [BUILD_DIR] -- rewrites the checkpoints of the demos replays/*.demo with the build
#
# Each demo's header gives the seed and the virtual clock's start and its "end" line the last
# frame; its key lines and comments stay as they are. zarko-sim records the same keys afresh
# and its checkpoints (every 64 frames and the last frame) replace the old ones, then the crc
# line is written anew. Run it after a deliberate change to the picture or the game's rules,
# look at what changed, and commit the new files with that change.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target zarko-sim zarko-data >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CRC-32 of a file: gzip's trailer holds it, little-endian, in its last eight bytes.
crc32() { gzip -c <"$1" | tail -c 8 | head -c 4 | od -An -tx1 | awk '{ print $4 $3 $2 $1 }'; }

checks_comment="# the picture's crc every 64 frames and on the last frame (scripts/update-replays.sh)"
for demo in replays/*.demo; do
  read -r magic version seedWord seed clockWord kind start _ <"$demo"
  if [ "$magic $version $seedWord $clockWord $kind" != "zarko-demo 1 seed clock virtual" ]; then
    echo "update-replays: $demo does not begin with \"zarko-demo 1 seed N clock virtual S\"" >&2
    exit 1
  fi
  last=$(awk '$2 == "end" { print $1 }' "$demo")
  if [ -z "$last" ]; then
    echo "update-replays: $demo has no end line" >&2
    exit 1
  fi
  # The key lines and comments, without the header, checkpoints, end and crc lines.
  sed -e '1d' -e '/^crc /d' "$demo" |
    awk -v comment="$checks_comment" '$0 != comment && $2 != "check" && $2 != "end"' |
    sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}' >"$work/keys"
  rm -f "$work/recorded.demo"
  "$build/zarko-sim" --seed "$seed" --clock "$start" --keys "$work/keys" --frames "$last" \
    --data "$build/data" --record "$work/recorded.demo" >/dev/null
  {
    head -n 1 "$demo"
    cat "$work/keys"
    echo
    echo "$checks_comment"
    awk '$2 == "check"' "$work/recorded.demo"
    echo "$last end"
  } >"$work/new"
  echo "crc $(crc32 "$work/new")" >>"$work/new"
  mv "$work/new" "$demo"
  echo "$demo: $(grep -c ' check ' "$demo") checkpoints to frame $last"
done
