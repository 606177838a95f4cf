/*
 * Checks and reads files named by outside data, returning an empty string for success and a
 * readable reason otherwise. readRegularFile() first asks notARegularFile(), then applies the size
 * limit. outsideOf() is a separate check on the path that reads no contents, so callers must
 * combine the two themselves.
 */
#include "engine/core/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

std::string notARegularFile(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return "no such file";
  if (fs::is_regular_file(st)) return "";
  if (fs::is_directory(st)) return "is a directory, not a file";
  return "is not a regular file (a device, FIFO or socket)";
}

std::string readRegularFile(const std::string& path, std::string& out, std::size_t maxBytes) {
  // Must come before the open, which could block on a FIFO.
  if (std::string why = notARegularFile(path); !why.empty()) return why;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (!ec && size > maxBytes) return "is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot be read";
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  // Checked again on what was read, as the size query may have failed or the file may have grown
  // since.
  if (out.size() > maxBytes) return "is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
  return "";
}

std::string outsideOf(const std::string& root, const std::string& relative) {
  const fs::path rel(relative);
  if (rel.is_absolute()) return "is an absolute path";
  // Any ".." part is refused, even in "a/../b", which would stay inside.
  for (const auto& part : rel)
    if (part == "..") return "climbs out with '..'";
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return "";  // no assets directory: reading the file says so
  // Resolves links in the part of the path that exists, so the file itself may be missing.
  const fs::path full = fs::weakly_canonical(fs::path(root) / rel, ec);
  if (ec) return "";
  // Compare whole path parts, so "/assets2" is not inside "/assets".
  auto b = base.begin(), f = full.begin();
  for (; b != base.end(); ++b, ++f)
    if (f == full.end() || *b != *f) return "leads out of the assets directory (through a link)";
  return "";
}

}  // namespace engine
