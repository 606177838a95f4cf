// Runs the game in a window on SDL's offscreen driver and reads back the PNG it saved, so that
// tests check what a person would see. The PNG is read with zlib, independently of the writer.
#pragma once

#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

inline std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// An 8-bit RGB PNG with unfiltered rows (what the window writes); fails the test otherwise.
inline bool readPng(const std::filesystem::path& path, Shot& out) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (f.size() < 8 || !std::equal(sig, sig + 8, f.begin())) {
    ADD_FAILURE() << path << ": not a PNG";
    return false;
  }
  std::vector<std::uint8_t> idat;
  int w = 0, h = 0;
  for (size_t p = 8; p + 12 <= f.size();) {
    const std::uint32_t len = be32(&f[p]);
    if (p + 12 + len > f.size()) break;
    const std::string type(reinterpret_cast<const char*>(&f[p + 4]), 4);
    const std::uint32_t crc = static_cast<std::uint32_t>(::crc32(0, &f[p + 4], len + 4));
    EXPECT_EQ(crc, be32(&f[p + 8 + len])) << "CRC of " << type;
    if (type == "IHDR") {
      w = static_cast<int>(be32(&f[p + 8]));
      h = static_cast<int>(be32(&f[p + 12]));
      EXPECT_EQ(f[p + 16], 8);  // bit depth
      EXPECT_EQ(f[p + 17], 2);  // RGB
    }
    if (type == "IDAT") idat.insert(idat.end(), f.begin() + static_cast<long>(p + 8), f.begin() + static_cast<long>(p + 8 + len));
    p += 12 + len;
  }
  const size_t row = static_cast<size_t>(w) * 3 + 1;
  std::vector<std::uint8_t> raw(row * static_cast<size_t>(h));
  uLongf n = raw.size();
  if (w <= 0 || h <= 0 || ::uncompress(raw.data(), &n, idat.data(), idat.size()) != Z_OK || n != raw.size()) {
    ADD_FAILURE() << path << ": the image data does not inflate to " << w << "x" << h;
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgb.clear();
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(raw[row * static_cast<size_t>(y)], 0) << "row filter";
    out.rgb.insert(out.rgb.end(), raw.begin() + static_cast<long>(row * static_cast<size_t>(y) + 1),
                   raw.begin() + static_cast<long>(row * static_cast<size_t>(y + 1)));
  }
  return true;
}

// Plays `args` in a 1280 x 720 window with a fixed frame time and saves frame `frame`.
inline Shot screenshot(const std::string& args, int frame) {
  const auto dir = std::filesystem::temp_directory_path() / ("outpost-desktop-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  static int serial = 0;
  const auto png = dir / ("shot" + std::to_string(++serial) + ".png");
  const auto db = dir / ("settings" + std::to_string(serial) + ".db");
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(OUTPOST_BINARY) +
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
