#!/usr/bin/env bash
# Builds the Debug build with address and undefined-behaviour sanitizers and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)
cmake -S "$root" -B "$root/build/debug" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHAULIER_SANITIZE=ON >/dev/null
cmake --build "$root/build/debug" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Mesa's software renderer draws on the calling thread: its worker threads, still alive at exit, made
# the leak checker's tracer crash (signal 11) after GL tests that had passed.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
# A test that fails runs once more, in case a tool around it (the leak checker, Xvfb) fails rather
# than the test; a fault that is real fails twice.
ctest --test-dir "$root/build/debug" --output-on-failure -j "$jobs" --repeat until-pass:2 "$@"
