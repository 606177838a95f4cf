/*
 * Locates the game's data from the running executable, with the assets and jar lookups falling
 * back on or building upon that one directory.
 */
#include "app/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace outpost::app {
namespace fs = std::filesystem;

std::string dataDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "";
  // Two steps up drop the file name and its folder: /opt/game/bin/outpost gives
  // /opt/game/share/outpost.
  return (exe.parent_path().parent_path() / "share" / "outpost").string();
}

std::string assetsDir(const std::string& given) {
  if (!given.empty()) return given;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("OUTPOST_ASSETS"); env && *env) return env;
  return dataDir();
}

std::string missingAssets(const std::string& dir) {
  std::error_code ec;
  if (!dir.empty() && fs::is_regular_file(fs::path(dir) / "build.yaml", ec)) return "";
  return "no game assets " + (dir.empty() ? std::string("found") : "in " + dir + " (no build.yaml)") +
         "; set OUTPOST_ASSETS or pass --assets DIR";
}

std::string installedHostJar() {
  const std::string dir = dataDir();
  if (dir.empty()) return "";
  const fs::path jar = fs::path(dir) / "host" / "outpost-host.jar";
  std::error_code ec;
  return fs::is_regular_file(jar, ec) ? jar.string() : "";
}

}  // namespace outpost::app
