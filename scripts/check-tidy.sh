#!/usr/bin/env bash
# check-tidy.sh -- runs clang-tidy 14 with the repository's .clang-tidy over every source the
# build compiles, and fails, naming each finding, when there is one
#
#   scripts/check-tidy.sh [BUILD_DIR]     (default build/, which must have been configured)
#
# The checks read the build's compile_commands.json, so the files are the ones that build
# configured: the fuzz targets only in a fuzz build, the window backend only with SDL2.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if ! command -v run-clang-tidy-14 >/dev/null || ! clang-tidy-14 --version >/dev/null 2>&1; then
  echo "check-tidy: needs clang-tidy 14 (Debian's clang-tidy-14)" >&2
  exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: no $build/compile_commands.json; configure the build first" >&2
  exit 1
fi
jobs=$(nproc 2>/dev/null || echo 2)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -j "$jobs" -quiet \
     >"$log" 2>&1; then
  echo "check-tidy: $(grep -c '"file"' "$build/compile_commands.json") files clean"
else
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error): ' | sed "s|^$PWD/||" | sort -u >&2 ||
    cat "$log" >&2
  echo "check-tidy: clang-tidy found faults (see .clang-tidy for the checks)" >&2
  exit 1
fi
