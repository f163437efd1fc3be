#!/usr/bin/env bash
# test.sh -- install what the build needs, build, and run the whole test suite
#
# Under CI (CI set) or with --full it first checks that every source file is formatted, runs
# clang-tidy (.clang-tidy) over the build before the suite, and after the suite runs the page's
# browser tests (./web.sh test), runs the portable tests built for s390x under qemu, plays every
# demo on every machine the game builds for (scripts/check-everywhere.sh), runs the portable
# tests of that Windows build under wine and its window on an X server of its own
# (scripts/check-windows-window.sh), fuzzes each loader for 30 seconds and runs the suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh all
jobs=$(nproc 2>/dev/null || echo 2)
full=
{ [ -n "${CI:-}" ] || [ "${1:-}" = "--full" ]; } && full=1
preset=release
[ -n "$full" ] && preset=ci
[ -n "$full" ] && ./scripts/check-format.sh
cmake --preset "$preset" >/dev/null
cmake --build build -j "$jobs"
[ -n "$full" ] && ./scripts/check-tidy.sh
ctest --test-dir build --output-on-failure -j "$jobs"
if [ -n "$full" ]; then
  ./web.sh test
  ./scripts/build-cross.sh s390x
  ctest --test-dir build-s390x -L portable --output-on-failure -j "$jobs"
  ./scripts/check-everywhere.sh
  # A test started side by side with others under wine can, now and then, fail before it runs
  # (no output at all): wine could not reach its server while another start brought it up or down.
  # Such a test runs once more; the same tests run natively above without a second chance.
  ctest --test-dir build-win -L portable --output-on-failure -j "$jobs" --repeat until-pass:2
  ./scripts/check-windows-window.sh
  ./scripts/fuzz.sh 30
  cmake --preset sanitize >/dev/null
  cmake --build build-sanitize -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
fi
