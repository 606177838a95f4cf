#!/usr/bin/env bash
# Sets up what is missing, builds, and plays Outpost: in a window where there is a display (a
# person plays), headless where there is none (the autoplay player plays the whole campaign,
# at a fixed frame time, and prints its progress). Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
game=build/release/app/outpost
# A build without the window (OUTPOST_DESKTOP=OFF) has no --fullscreen option.
# (The help is read whole first: grep -q leaving early would fail the pipe under pipefail.)
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && grep -q -- '--fullscreen' <<<"$("$game" --help 2>/dev/null)"; then
  exec "$game" "$@"
fi
exec "$game" --headless --autoplay "$@"
