#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in the data folder.
# Without a display (no DISPLAY) it runs under a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DAMBREL_BUILD_BENCH=OFF -DAMBREL_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" --target ambrel -j "$(nproc)"

# The game runs in the data folder: an input script named relative to where
# this was started is found from there too.
if [ -n "${AMBREL_INPUT:-}" ] && [ "${AMBREL_INPUT#/}" = "$AMBREL_INPUT" ]; then
    export AMBREL_INPUT="$PWD/$AMBREL_INPUT"
fi
cd "$root/data"
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/ambrel" "$@"
fi
exec "$build/ambrel" "$@"
