#!/usr/bin/env bash
# Every screen a player meets, as the window draws it: splash, menu, the store on each weapon,
# mission selection, each mission's briefing and fight, pause, revive, failure, completion and
# the ad placeholder. Each is a 1280 x 720 frame of the offscreen window, recompressed, and all of
# them on one contact sheet (build/screens/sheet.png).
# Usage: scripts/screens.sh [BUILD_DIR]   (default build/ci; the game must be built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
game="$build/app/outpost"
out=build/screens
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# shot NAME FRAME [ARGS...]: frame FRAME of a run with ARGS, on a fresh store of settings.
shot() {
  local name=$1 frame=$2
  shift 2
  local db="$work/$name.db"
  "$game" settings --settings "$db" set FIRST_TIME 0 >/dev/null 2>&1 || true
  "$game" --width 1280 --height 720 --dt 0.0166667 --settings "$db" --screenshot "$frame" "$out/$name.png" "$@" \
    >"$work/$name.log" 2>&1 || { echo "screens: $name failed:" >&2; tail -5 "$work/$name.log" >&2; }
  echo "screens: $name" >&2
}
script() { printf '%b' "$2" >"$work/$1.txt"; echo "$work/$1.txt"; }

shot 01-splash 20 --scene 1_Splash
shot 02-menu 40 --scene 2_Menu
weapons=(knife m1911 shotgun mp5 ak47 m4 sniper)
for i in "${!weapons[@]}"; do
  lines="5 press Canvas/Home/WeaponStoreButton\n"
  for ((k = 0; k < i; k++)); do lines+="$((20 + 6 * k)) press Canvas/WeaponStore/NextButton\n"; done
  shot "03-store-$i-${weapons[$i]}" $((30 + 6 * i)) --scene 2_Menu --input "$(script "store$i" "$lines")"
done
shot 04-selection 40 --scene 3_MissionSelection
missions=(4_Mission1 5_Mission2 6_Mission3 7_Mission4 8_Mission5)
for m in "${missions[@]}"; do
  shot "05-${m}-briefing" 150 --scene "$m"
  shot "06-${m}-fight" 600 --scene "$m"
done
shot 07-pause 640 --scene 5_Mission2 --input "$(script pause "620 press HUD/GamePlay/PauseButton\n")"
# Shots at the player until the revive screen comes up (the damage is throttled), then the
# mission won by its controller's own call.
hits=""
for ((f = 610; f < 1500; f += 6)); do hits+="$f message Mission reducePlayerHealth\n"; done
shot 08-revive 1540 --scene 5_Mission2 --input "$(script revive "$hits")"
shot 09-fail 1800 --scene 5_Mission2 --input "$(script fail "${hits}1560 press HUD/Revive/GiveUpButton\n")"
shot 10-complete 900 --scene 5_Mission2 --input "$(script complete "610 message Mission onMissionComplete\n")"
shot 11-ad 60 --scene adScene --ads sticky --input "$(script ad "30 click 640 120\n")"

python3 scripts/contact_sheet.py "$out/sheet.png" 4 4 "$out"/[0-9]*.png
echo "screens: $(ls "$out"/*.png | wc -l) pictures in $out (sheet.png has them all)" >&2
