#!/usr/bin/env bash
# Sets up what is missing, builds with warnings as errors (GCC here, clang in the fuzz build),
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh ci
ctest --preset ci -j"$(nproc)"
# Each test program once more as a whole process: a test that only passes on a fresh process
# (state left by an earlier test in the same program) fails here, not just under ctest.
for program in build/ci/tests/test_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  (cd build/ci/tests && "./$(basename "$program")" --gtest_brief=1)
done
# The Debian package as a player installs it: made from the build above (nothing is compiled
# again), installed with apt-get, tried from the installed files, and removed without a trace.
scripts/package.sh ci
if dpkg-query -W -f='${Status}' outpost 2>/dev/null | grep -q 'install ok installed'; then
  echo "test: an outpost package is installed on this machine already; the package is not tried here"
else
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  deb=$(ls -t build/ci/outpost_*.deb | head -1)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "./$deb" >/dev/null
  dist/check-installed.sh /usr
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq --purge outpost >/dev/null
  if [ -e /usr/bin/outpost ] || [ -e /usr/share/outpost ]; then
    echo "test: removing the package left files behind" >&2
    exit 1
  fi
fi
# The browser build in headless chromium (installs emscripten and chromium, builds the wasm
# libraries and the game once; skipped with one line where they cannot be installed).
scripts/web.sh test
# Fuzzing: each libFuzzer target for a minute (the scene loader, input scripts, the host's
# callback text, the settings command line).
scripts/fuzz.sh 60
# The monkey: one simulated hour of random input over every scene, under the sanitizers.
scripts/monkey.sh 216000 1
