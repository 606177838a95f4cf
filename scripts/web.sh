#!/usr/bin/env bash
# The browser build: Outpost compiled to WebAssembly with Debian's emscripten, drawn with WebGL 2,
# its stored settings in the browser. Builds build/web/ (outpost.js, outpost.wasm, outpost.data,
# index.html) and then serves it on 127.0.0.1 for a person to try.
#
# Usage: scripts/web.sh [build|serve|all|test] [port]   (default: all, port 8025)
#
# Everything comes from Debian packages (the compiler, node, chromium for the tests) and from npm
# (puppeteer-core, driving Debian's chromium). The libraries the engine needs (SDL2, Bullet,
# yaml-cpp, SQLite, Dear ImGui) are built for wasm from Debian's own source packages, fetched
# through a private apt configuration into build/web/deps; none of their code is in this
# repository and the system's apt lists are not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
what="${1:-all}"
port="${2:-8025}"
out=$root/build/web
deps=$out/deps
jobs="${OUTPOST_WEB_JOBS:-$(nproc)}"

packages=(emscripten node-acorn nodejs npm chromium tcl python3 xz-utils dpkg-dev cmake ninja-build libglm-dev libcli11-dev
          fontconfig fonts-wqy-microhei python3-fonttools)
install_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # The nodesource build of node brings its own npm.
  if command -v npm >/dev/null; then missing=("${missing[@]/npm/}"); fi
  if command -v node >/dev/null; then missing=("${missing[@]/nodejs/}"); fi
  local want=()
  for p in "${missing[@]}"; do [ -n "$p" ] && want+=("$p"); done
  ((${#want[@]})) || return 0
  echo "web: installing ${want[*]}"
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${want[@]}"
}

# emscripten's JavaScript optimiser finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs
# Debian ships emscripten with its system libraries built (a frozen cache): nothing to build there.

# Debian's source packages through apt configuration of our own: a deb-src copy of the system's
# entry, the lists in our folder.
apt_private() {
  local conf=$deps/apt
  mkdir -p "$conf/lists/partial"
  if [ ! -f "$conf/src.sources" ]; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$conf/src.sources"
    else
      grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$conf/src.list"
      cp "$conf/src.list" "$conf/src.sources"
    fi
  fi
  local list=$conf/src.sources
  [ -f "$conf/src.list" ] && list=$conf/src.list
  apt-get -o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$conf/lists" \
    -o Dir::Cache="$conf/cache" -o Debug::NoLocking=1 "$@"
}

# Unpacks the source package NAME into deps/src/NAME (once).
fetch_source() {
  local name=$1 dir=$deps/src/$1
  [ -f "$dir/.fetched" ] && return 0
  mkdir -p "$deps/src/dl"
  [ -f "$deps/apt/.updated" ] || { apt_private update -qq && touch "$deps/apt/.updated"; }
  (cd "$deps/src/dl" && apt_private source --download-only -qq "$name" >/dev/null 2>&1) || {
    echo "web: cannot fetch the source package $name" >&2
    return 1
  }
  local tarball
  tarball=$(ls "$deps/src/dl/${name}_"*.orig.tar.* | head -1)
  rm -rf "$dir" && mkdir -p "$dir"
  tar xf "$tarball" -C "$dir" --strip-components=1
  touch "$dir/.fetched"
}

emcmake_build() {  # NAME SRC_DIR TARGETS... -- CMAKE_ARGS...
  local name=$1 src=$2
  shift 2
  local targets=()
  while (($#)) && [ "$1" != "--" ]; do targets+=("$1"); shift; done
  shift || true
  local b=$deps/build/$name
  [ -f "$b/.built" ] && return 0
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-O2 \
    -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DCMAKE_INSTALL_PREFIX="$deps/prefix" "$@" >"$b.log" 2>&1 ||
    { tail -30 "$b.log"; return 1; }
  local t
  for t in "${targets[@]}"; do
    cmake --build "$b" -j"$jobs" --target "$t" >>"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
  done
  touch "$b/.built"
}

build_libraries() {
  mkdir -p "$deps/prefix/include" "$deps/prefix/lib" "$deps/build"
  local p=$deps/prefix

  fetch_source libsdl2
  emcmake_build sdl2 "$deps/src/libsdl2" SDL2-static SDL2main -- -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  if [ ! -f "$p/lib/libSDL2.a" ]; then
    cp "$deps/build/sdl2/libSDL2.a" "$p/lib/"
    mkdir -p "$p/include/SDL2"
    cp "$deps/src/libsdl2/include/"*.h "$p/include/SDL2/"
    cp "$deps/build/sdl2/include/"*.h "$p/include/SDL2/" 2>/dev/null || true
    cp "$deps/build/sdl2/include-config-release/"*.h "$p/include/SDL2/" 2>/dev/null || true
  fi

  fetch_source bullet
  emcmake_build bullet "$deps/src/bullet" BulletDynamics BulletCollision LinearMath -- \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DINSTALL_LIBS=OFF
  if [ ! -f "$p/lib/libBulletDynamics.a" ]; then
    find "$deps/build/bullet/src" -name 'lib*.a' -exec cp {} "$p/lib/" \;
    mkdir -p "$p/include/bullet"
    (cd "$deps/src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$p/include/bullet/" \;)
  fi

  fetch_source yaml-cpp
  emcmake_build yaml-cpp "$deps/src/yaml-cpp" yaml-cpp -- -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF \
    -DYAML_CPP_BUILD_CONTRIB=OFF -DYAML_BUILD_SHARED_LIBS=OFF
  if [ ! -f "$p/lib/libyaml-cpp.a" ]; then
    cp "$deps/build/yaml-cpp/libyaml-cpp.a" "$p/lib/"
    cp -r "$deps/src/yaml-cpp/include/yaml-cpp" "$p/include/"
  fi

  # SQLite: its amalgamation (one C file, made by its own tcl script) compiled once.
  fetch_source sqlite3
  if [ ! -f "$p/lib/libsqlite3.a" ]; then
    local s=$deps/build/sqlite3
    mkdir -p "$s"
    if [ ! -f "$s/sqlite3.c" ]; then
      (cd "$s" && "$deps/src/sqlite3/configure" >/dev/null && make -j"$jobs" sqlite3.c >/dev/null)
    fi
    emcc -O2 -c "$s/sqlite3.c" -o "$s/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
      -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_WAL
    emar rcs "$p/lib/libsqlite3.a" "$s/sqlite3.o"
    cp "$s/sqlite3.h" "$p/include/"
  fi

  # Dear ImGui: its sources go straight into the game's build.
  fetch_source imgui

  # Header-only libraries come from the system's packages.
  ln -sfn /usr/include/glm "$p/include/glm"
  ln -sfn /usr/include/CLI "$p/include/CLI"
}

build_npm() {
  # recast-navigation (Recast and Detour built for the web) for the navigation, and
  # puppeteer-core, which drives Debian's chromium in the tests and never downloads a browser.
  local n=$deps/npm
  mkdir -p "$n"
  if [ ! -d "$n/node_modules/puppeteer-core" ] || [ ! -d "$n/node_modules/@recast-navigation/core" ]; then
    [ -f "$n/package.json" ] || echo '{"name":"outpost-web-tools","private":true}' >"$n/package.json"
    (cd "$n" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent \
      @recast-navigation/core@0.43.1 @recast-navigation/wasm@0.43.1 puppeteer-core@24 >/dev/null)
  fi
  # The page loads the modules from beside it; node finds them through node_modules.
  mkdir -p "$out/recast"
  cp "$n/node_modules/@recast-navigation/core/dist/index.mjs" "$out/recast/core.mjs"
  cp "$n/node_modules/@recast-navigation/wasm/dist/recast-navigation.wasm.js" \
     "$n/node_modules/@recast-navigation/wasm/dist/recast-navigation.wasm.wasm" "$out/recast/"
  ln -sfn "$n/node_modules" "$out/node_modules"
}

build_game() {
  local b=$out/cmake
  # Debian's python3, which python3-fonttools is for (cuts the page's font), whatever python is first on PATH.
  emcmake cmake -S "$root" -B "$b" -G Ninja -DOUTPOST_WEB=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DOUTPOST_WEB_DEPS="$deps/prefix" \
    -DOUTPOST_WEB_IMGUI="$deps/src/imgui" -DOUTPOST_TESTS=OFF -DOUTPOST_BENCH=OFF -DOUTPOST_DESKTOP=OFF \
    -DOUTPOST_JNI=OFF -DPython3_EXECUTABLE=/usr/bin/python3 >"$b.log" 2>&1 || { tail -40 "$b.log"; return 1; }
  cmake --build "$b" -j"$jobs" --target outpost_web outpost_node || return 1
}

# The tests: the browser build in headless chromium (menus, a mission by touch, progress kept over
# a reload, the autoplay campaign). Skipped with one line where the tools cannot be installed.
run_tests() {
  if ! install_packages >/dev/null 2>&1 || ! command -v emcc >/dev/null || ! command -v chromium >/dev/null; then
    echo "web: skipped: emscripten or chromium cannot be installed on this machine"
    return 0
  fi
  build_libraries
  build_npm
  build_game >/dev/null
  local linux=()
  [ -x "$root/build/ci/app/outpost" ] && linux=(--linux "$root/build/ci/app/outpost")
  node "$out/browser-test.mjs" "${linux[@]}"
}

case "$what" in
  test)
    run_tests
    exit $?
    ;;
  libs)
    install_packages
    build_libraries
    build_npm
    exit 0
    ;;
  build | all)
    install_packages
    build_libraries
    build_npm
    build_game
    echo "web: built $out (index.html, outpost.js, outpost.wasm, outpost.data)"
    ;;
esac
case "$what" in
  serve | all)
    echo "web: serving $out on http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec node "$out/serve.mjs" "$out" "$port"
    ;;
esac
