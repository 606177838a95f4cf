// Where the program finds what it ships with. An installed program lives in PREFIX/bin and its
// data in PREFIX/share/outpost; the build tree keeps the same shape (BUILD/share/outpost points
// at the assets), so one rule serves both and no path of the machine it was built on is kept.
#pragma once

#include <string>

namespace outpost::app {

// PREFIX/share/outpost, found from the running program's own location ("" if that is unknown).
[[nodiscard]] std::string dataDir();

// The assets (scene files, build list, configuration): `given` (--assets) if set, else
// $OUTPOST_ASSETS, else the data directory.
[[nodiscard]] std::string assetsDir(const std::string& given);

// "" when `dir` holds a build list, else one line saying where the game looked and how to point it
// elsewhere.
[[nodiscard]] std::string missingAssets(const std::string& dir);

// The desktop Java host's classes installed beside the assets ("" when there are none).
[[nodiscard]] std::string installedHostJar();

}  // namespace outpost::app
