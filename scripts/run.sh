#!/usr/bin/env bash
# Sets up what is missing, builds, and plays Outpost: in a window where there is a display (a
# person plays), headless where there is none (the autoplay player plays the whole campaign,
# at a fixed frame time, and prints its progress). Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
game=build/release/app/outpost
# A build without the window (OUTPOST_DESKTOP=OFF) has no --fullscreen option.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$game" --help 2>/dev/null | grep -q -- '--fullscreen'; then
  exec "$game" "$@"
fi
exec "$game" --headless --autoplay "$@"
