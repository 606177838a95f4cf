#!/usr/bin/env bash
# The monkey run under the address, leak and undefined-behaviour sanitizers (the clang `fuzz`
# preset's build of the game; MONKEY_PRESET=asan uses GCC's): random touches, keys, axes, control
# presses, host messages, ad outcomes and scene jumps over every scene, with cash, the mission
# and menu states and the one music player checked after each frame. Each seed's input script
# is kept, so a failure replays:
#   build/<preset>/app/outpost --headless --input build/<preset>/monkey/seed-N.txt --seed N --frames FRAMES --host record
# Usage: scripts/monkey.sh [FRAMES] [SEED...]   (default: 216000 frames, one simulated hour, seed 1)
#   a long run, ten simulated hours on each of four seeds: scripts/monkey.sh 2160000 1 2 3 4
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-216000}"
shift || true
seeds=("$@")
((${#seeds[@]})) || seeds=(1)
preset="${MONKEY_PRESET:-fuzz}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)" --target outpost
out="build/$preset/monkey"
mkdir -p "$out"
status=0
for seed in "${seeds[@]}"; do
  base="$out/seed-$seed"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "build/$preset/app/outpost" --monkey --seed "$seed" --frames "$frames" --host record --record "$base.txt" \
      >"$base.log" 2>"$base.err"; then
    grep -E '^monkey: [0-9]+ frames' "$base.err" || true
  else
    echo "monkey: seed $seed FAILED (log $base.log, input script $base.txt)"
    tail -n 40 "$base.err"
    status=1
  fi
done
exit $status
