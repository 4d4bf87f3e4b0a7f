#!/usr/bin/env bash
# Builds the Release game and starts it; extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target haulier haulier-mobile
exec "$root/build/release/haulier" "$@"
