#!/usr/bin/env bash
# play.sh -- install what the game needs, build the game alone into build-game/, and start it in a
# window from its data folder. The folder is the game's own: ./test.sh builds everything into
# build/, so neither leaves the other a build configured differently.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh game
cmake --preset game >/dev/null
cmake --build build-game -j "$(nproc 2>/dev/null || echo 2)"
cd build-game/data
exec ../zarko "$@"
