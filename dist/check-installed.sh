#!/usr/bin/env bash
# Tries an installed Outpost as a player's machine would have it: the files a desktop looks for,
# the program's scene check, the whole campaign played headless, and the window opened off screen.
# Everything runs from the installed files, away from the sources (no OUTPOST_ASSETS, another
# directory).
# Usage: dist/check-installed.sh PREFIX            an installed tree (/usr for the package)
#        dist/check-installed.sh --install BUILD   first installs BUILD into a temporary prefix
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "${1:-}" = "--install" ]; then
  cmake --install "$2" --prefix "$work/prefix" >/dev/null
  prefix="$work/prefix"
else
  prefix="${1:?usage: check-installed.sh PREFIX | --install BUILD}"
fi
fail() { echo "check-installed: $*" >&2; exit 1; }
game="$prefix/bin/outpost"
[ -x "$game" ] || fail "no program at $game"
[ -f "$prefix/share/outpost/build.yaml" ] || fail "no assets in $prefix/share/outpost"
help=$("$game" --help)
if grep -q -- '--screenshot' <<<"$help"; then  # a build with the window has a menu entry
  desktop-file-validate "$prefix/share/applications/outpost.desktop" || fail "the desktop entry does not validate"
  for size in 16 32 48 64 128 256; do
    [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/outpost.png" ] || fail "no ${size}x${size} icon"
  done
  [ -s "$prefix/share/icons/hicolor/scalable/apps/outpost.svg" ] || fail "no scalable icon"
fi
if [ -f "$prefix/share/man/man6/outpost.6.gz" ]; then
  zcat "$prefix/share/man/man6/outpost.6.gz" | grep -q 'Exit status' || fail "the manual page has no exit status"
fi

cd "$work"
unset OUTPOST_ASSETS
"$game" --version
"$game" check
"$game" --autoplay --seed 3 | tail -1
if grep -q -- '--screenshot' <<<"$help"; then
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --scene 2_Menu --settings "$work/s.db" --dt 0.0166667 \
    --screenshot 30 "$work/menu.png" >/dev/null
  [ "$(head -c 8 "$work/menu.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "no screenshot"
  echo "window: the menu opened off screen ($(du -k "$work/menu.png" | cut -f1) KiB screenshot)"
fi
echo "check-installed: $prefix is a working Outpost"
