// Screenshots as PNG files through libpng: 8-bit RGB or RGBA, compressed with zlib's default
// level and libpng's choice of row filters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace outpost::desktop {

// `pixels` holds `height` rows of `width` pixels of `channels` bytes (3 or 4), top row first.
[[nodiscard]] std::vector<std::uint8_t> encodePng(int width, int height, int channels,
                                                  std::span<const std::uint8_t> pixels);

// Writes the file; "" or what went wrong.
[[nodiscard]] std::string writePng(const std::string& path, int width, int height, int channels,
                                   std::span<const std::uint8_t> pixels);

}  // namespace outpost::desktop
