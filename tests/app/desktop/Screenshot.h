// Runs the game in a window on SDL's offscreen driver and reads back the PNG it saved, so that
// tests check what a person would see. The PNG is read back with libpng.
#pragma once

#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace desktop_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
  [[nodiscard]] int luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

struct Shot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // top row first
  std::string log;                // what the run printed
  [[nodiscard]] bool ok() const { return width > 0; }
  [[nodiscard]] Rgb at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // Mean brightness (0..255) of a rectangle.
  [[nodiscard]] double luma(int x0, int y0, int x1, int y1) const {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += at(x, y).luma();
    return sum / ((x1 - x0) * (y1 - y0));
  }
  // Pixels in the rectangle for which `pred` holds.
  template <class P>
  [[nodiscard]] int count(int x0, int y0, int x1, int y1, P pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(at(x, y)) ? 1 : 0;
    return n;
  }
};

// An 8-bit RGB PNG (what the window writes), read with libpng; fails the test otherwise.
inline bool readPng(const std::filesystem::path& path, Shot& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << path << ": not a PNG: " << image.message;
    return false;
  }
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB)) << path << ": not 8-bit RGB";
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << path << ": the image data does not decode: " << image.message;
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb = std::move(rgb);
  return true;
}

// Plays `args` in a 1280 x 720 window with a fixed frame time and saves frame `frame`; `env`
// (settings such as "A=1 B=2") goes before the program.
inline Shot screenshot(const std::string& args, int frame, const std::string& env = "") {
  const auto dir = std::filesystem::temp_directory_path() / ("outpost-desktop-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  static int serial = 0;
  const auto png = dir / ("shot" + std::to_string(++serial) + ".png");
  const auto db = dir / ("settings" + std::to_string(serial) + ".db");
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + env + " " + std::string(OUTPOST_BINARY) +
                          " --width 1280 --height 720 --dt 0.0166667 --settings " + db.string() + " --screenshot " +
                          std::to_string(frame) + " " + png.string() + " " + args + " 2>&1";
  Shot s;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) s.log.append(buf.data(), n);
    const int status = ::pclose(p);
    EXPECT_EQ(status, 0) << s.log;
  }
  if (!readPng(png, s)) ADD_FAILURE() << s.log;
  std::filesystem::remove_all(dir);
  return s;
}

inline std::string fixtures() { return std::string(OUTPOST_FIXTURES_DIR) + "/desktop"; }

}  // namespace desktop_test
