// Reading the files a player or a scene names: only regular files (a directory reads as empty,
// a FIFO never ends, /dev/zero never stops), and never more than a file of that kind needs.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// "" when `path` is a regular file (symlinks followed), else why not ("is a directory", ...).
[[nodiscard]] std::string notARegularFile(const std::string& path);

// Reads a regular file of at most `maxBytes` into `out`; "" or why it cannot be read.
[[nodiscard]] std::string readRegularFile(const std::string& path, std::string& out, std::size_t maxBytes);

// "" when `relative`, resolved inside `root` (symlinks followed), stays inside it; else why not.
[[nodiscard]] std::string outsideOf(const std::string& root, const std::string& relative);

}  // namespace engine
