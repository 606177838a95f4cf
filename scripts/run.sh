#!/usr/bin/env bash
# Sets up what is missing, builds, and plays Outpost: in a window where there is a display,
# headless (a fixed frame time, no window) where there is none. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
game=build/release/app/outpost
# A build without the window (OUTPOST_DESKTOP=OFF) has no --fullscreen option.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$game" --help 2>/dev/null | grep -q -- '--fullscreen'; then
  exec "$game" "$@"
fi
exec "$game" --headless "$@"
