#!/usr/bin/env bash
# Sets up what is missing, builds with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh ci
ctest --preset ci -j"$(nproc)"
# Fuzzing: each libFuzzer target for a minute (the scene loader, input scripts, the host's
# callback text, the settings command line).
scripts/fuzz.sh 60
# The monkey: one simulated hour of random input over every scene, under the sanitizers.
scripts/monkey.sh 216000 1
