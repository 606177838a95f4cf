#!/usr/bin/env bash
# Installs the Debian packages Outpost needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [preset]   (preset: release (default), debug, asan)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config git
  libsqlite3-dev libyaml-cpp-dev libcli11-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev
  libsdl2-dev libimgui-dev libpng-dev libfontconfig-dev fonts-wqy-microhei xvfb xauth
  libgl1-mesa-dri libegl1 libegl-mesa0 zlib1g-dev
  help2man desktop-file-utils dpkg-dev file
  openjdk-17-jdk-headless
  clang clang-tidy clang-format libclang-rt-14-dev
  valgrind python3
)
# The browser build's packages (emscripten, chromium, ...) are installed by scripts/web.sh.
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

preset="${1:-release}"
cmake --preset "$preset" >/dev/null
# Every core unless CMake's own CMAKE_BUILD_PARALLEL_LEVEL says how many (a shared machine).
cmake --build --preset "$preset" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
