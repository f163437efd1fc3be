#!/usr/bin/env bash
# play.sh -- install what the game needs, build it, and start it in a window from its data folder
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
mkdir -p build/data
cd build/data
exec ../zarko "$@"
