#!/usr/bin/env bash
# fuzz.sh SECONDS -- builds the libFuzzer targets with clang and runs each for SECONDS
# Seeds come from the data files the release build wrote (build/data).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
jobs=$(nproc 2>/dev/null || echo 2)
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARKO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
status=0
for target in build-fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  case $name in
    fuzz_bank) cp -n build/data/*.Put "$corpus"/ 2>/dev/null || true ;;
    fuzz_palette) cp -n build/data/*.Pal "$corpus"/ 2>/dev/null || true ;;
  esac
  echo "fuzzing $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix=build-fuzz/"$name"- "$corpus" >build-fuzz/"$name".log 2>&1; then
    echo "fuzz: $name found a failure; see build-fuzz/$name.log"
    tail -40 build-fuzz/"$name".log
    status=1
  fi
  grep -E '^stat::number_of_executed_units' build-fuzz/"$name".log || true
done
exit $status
