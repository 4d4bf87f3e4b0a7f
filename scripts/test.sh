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
# A test that fails runs once more: LeakSanitizer's tracer now and then crashes at the exit of a GL test
# that passed (signal 11 inside the tracer, with Mesa's threads winding down). A fault that is real
# fails twice.
ctest --test-dir "$root/build/debug" --output-on-failure -j "$jobs" --repeat until-pass:2 "$@"
