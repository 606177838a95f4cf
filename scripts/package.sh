#!/usr/bin/env bash
# Makes the Debian package from a build: build/<preset>/outpost_<version>_<arch>.deb. Usage:
# scripts/package.sh [preset] (default release; set up and built first if it is not yet). Its
# Depends come from the shared libraries the program links (dpkg-shlibdeps).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
dir="build/$preset"
[ -f "$dir/CPackConfig.cmake" ] || scripts/setup.sh "$preset"
# cpack installs the build into its staging tree; a build already done is not compiled again.
cpack --config "$dir/CPackConfig.cmake" -B "$dir" >"$dir/cpack.log" 2>&1 || { cat "$dir/cpack.log"; exit 1; }
deb=$(ls -t "$dir"/outpost_*.deb | head -1)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --field "$deb" Version Depends Recommends Suggests
