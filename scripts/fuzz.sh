#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address + undefined-behaviour sanitizers) and runs each
# for SECONDS (default 60), two at a time, from the kept corpus and the shipped files. A crash
# fails the run; its input is left in build/fuzz/findings/ to be kept as a regression case
# under fuzz/corpus/<target>/.
# Usage: scripts/fuzz.sh [SECONDS]        (a long run: scripts/fuzz.sh 3600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
out=build/fuzz/findings
mkdir -p "$out"
run() {
  local target=$1
  shift
  local work
  work=$(mktemp -d)
  mkdir -p "fuzz/corpus/$target"
  if ! build/fuzz/fuzz/"$target" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=20 \
      -artifact_prefix="$out/$target-" -print_final_stats=1 "$work" "fuzz/corpus/$target" "$@" \
      >"$out/$target.log" 2>&1; then
    echo "fuzz: $target FAILED (see $out/$target.log)"
    tail -n 30 "$out/$target.log"
    return 1
  fi
  echo "fuzz: $target $(grep -E '^stat::number_of_executed_units' "$out/$target.log" | awk '{print $2}') executions in ${seconds}s, no crash"
  rm -rf "$work"
}
status=0
run fuzz_scene assets/scenes & a=$!
run fuzz_input_script & b=$!
wait $a || status=1
wait $b || status=1
run fuzz_android_callback & a=$!
run fuzz_settings_cli & b=$!
wait $a || status=1
wait $b || status=1
exit $status
