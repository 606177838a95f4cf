// The screenshot writer: what it writes comes back pixel for pixel, and small.
#include "Screenshot.h"
#include "app/desktop/Png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(Png, ImagesComeBackPixelForPixel) {
  // Odd widths and heights too: rows that are not a multiple of any block or filter size.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{200, 150}, std::pair{37, 3}}) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w * h * 3));
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7 + i / 3);
    const auto path = std::filesystem::temp_directory_path() / ("outpost-png-" + std::to_string(::getpid()) + ".png");
    ASSERT_EQ(outpost::desktop::writePng(path.string(), w, h, 3, px), "");
    desktop_test::Shot s;
    ASSERT_TRUE(desktop_test::readPng(path, s));
    EXPECT_EQ(s.width, w);
    EXPECT_EQ(s.height, h);
    EXPECT_EQ(s.rgb, px);
    std::filesystem::remove(path);
  }
}

TEST(Png, NothingIsWrittenForABadImageOrAnUnwritablePath) {
  std::vector<std::uint8_t> px(12);
  EXPECT_TRUE(outpost::desktop::encodePng(0, 4, 3, px).empty());
  EXPECT_TRUE(outpost::desktop::encodePng(2, 2, 3, std::span(px).first(11)).empty()) << "too few bytes";
  EXPECT_NE(outpost::desktop::writePng("/nonexistent-dir/x.png", 2, 2, 3, px), "");
}

TEST(Png, AFrameOfTheGameIsCompressed) {
  // Sky, ground and a few flat panels, as a frame of the game looks: the file must be a small part
  // of the 2.7 MB of its rows (the old stored-block writer kept them all).
  const int w = 1280, h = 720;
  std::vector<std::uint8_t> px(static_cast<size_t>(w * h * 3));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[static_cast<size_t>((y * w + x) * 3)];
      const bool panel = (x / 160) % 3 == 0 && (y / 90) % 4 == 1;
      p[0] = panel ? 40 : static_cast<std::uint8_t>(y < h / 2 ? 90 + y / 8 : 70);
      p[1] = panel ? 40 : static_cast<std::uint8_t>(y < h / 2 ? 140 + y / 10 : 90 + (x * 7 + y * 3) % 5);
      p[2] = panel ? 48 : static_cast<std::uint8_t>(y < h / 2 ? 220 : 50);
    }
  const std::vector<std::uint8_t> png = outpost::desktop::encodePng(w, h, 3, px);
  ASSERT_FALSE(png.empty());
  EXPECT_LT(png.size(), px.size() / 10) << png.size() << " bytes";
}
