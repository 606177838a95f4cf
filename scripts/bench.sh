#!/usr/bin/env bash
# Builds the release preset, runs the benchmarks and the headless campaign, and prints one
# summary table with each figure against its goal (docs/performance.md explains them).
# Usage: scripts/bench.sh [--quick]
#   --quick   leaves out the 10,000-soldier level and the instruction counts under callgrind
# Results (JSON, callgrind parts, the campaign's output) stay in build/release/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
[[ "${1:-}" == "--quick" ]] && quick=1
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" >/dev/null
out=build/release/bench-results
bin=build/release/bench
rm -rf "$out"
mkdir -p "$out"
{
  echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//') x $(nproc)"
  echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
} >"$out/machine.txt"

sizes='10|100|1000|10000'
((quick)) && sizes='10|100|1000'
echo "bench: soldier frames" >&2
"$bin/bench_soldiers" --benchmark_filter="BM_MissionFrame/soldiers:($sizes)/" --benchmark_format=json \
  >"$out/soldiers.json" 2>/dev/null
echo "bench: agents on patrol" >&2
psizes='100|1000|10000'
((quick)) && psizes='100|1000'
"$bin/bench_patrol" --benchmark_filter="BM_Patrol(NearPost|Around)?/agents:($psizes)/" --benchmark_format=json \
  >"$out/patrol.json" 2>/dev/null
echo "bench: missions (load, 10,000 frames of play, five runs each)" >&2
"$bin/bench_campaign" --benchmark_format=json >"$out/campaign.json" 2>/dev/null
for b in bench_engine bench_input bench_hud bench_player bench_physics_nav bench_jni; do
  [[ -x "$bin/$b" ]] || continue
  echo "bench: $b" >&2
  "$bin/$b" --benchmark_format=json >"$out/$b.json" 2>/dev/null || echo "bench: $b failed" >&2
done
# The desktop frame needs a GL context: SDL's offscreen driver on Mesa unless SDL_VIDEODRIVER says
# otherwise. Without one (or without the desktop build) the figures are left out, not failed.
if [[ -x "$bin/bench_desktop" ]]; then
  for scene in 8_Mission5 5_Mission2; do
    echo "bench: the desktop frame of $scene (three runs)" >&2
    OUTPOST_BENCH_SCENE=$scene "$bin/bench_desktop" --benchmark_filter='quality:2' --benchmark_repetitions=3 \
      --benchmark_format=json >"$out/desktop-$scene.json" 2>/dev/null || echo "bench: no desktop frame for $scene" >&2
  done
fi
echo "bench: the headless campaign (outpost --autoplay, fastest of three runs)" >&2
# The game prints its wall time to a tenth of a second, too coarse for a run of half a second:
# the speed comes from the run's own time measured here (the whole process, start-up included).
for run in 1 2 3; do
  start=$(date +%s%N)
  build/release/app/outpost --autoplay >"$out/campaign.txt" 2>&1 || true
  echo "$(( $(date +%s%N) - start ))" >>"$out/campaign-ns.txt"
done
if ((!quick)) && command -v valgrind >/dev/null; then
  echo "bench: instruction counts of the soldier frames (callgrind, a few minutes)" >&2
  OUTPOST_BENCH_FRAMES=20 OUTPOST_BENCH_RUNS=1 valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/callgrind.%p" \
    "$bin/bench_soldiers" --benchmark_filter="BM_MissionFrame/soldiers:($sizes)/flashes:0" >/dev/null 2>&1 || true
  echo "bench: instruction counts of the patrol frames (callgrind)" >&2
  OUTPOST_BENCH_FRAMES=20 OUTPOST_BENCH_RUNS=1 valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/callgrind-patrol.%p" \
    "$bin/bench_patrol" --benchmark_filter="BM_Patrol(NearPost|Around)?/agents:($psizes)/" >/dev/null 2>&1 || true
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/machine.txt"
python3 scripts/bench_summary.py "$out"
