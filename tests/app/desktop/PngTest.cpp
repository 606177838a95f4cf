// The screenshot writer: what it writes is a PNG that zlib and a reader take back pixel for pixel.
#include "Screenshot.h"
#include "app/desktop/Png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(Png, ImagesComeBackPixelForPixelAcrossManyDeflateBlocks) {
  // 200 x 150 RGB is 90,150 bytes of rows: two stored blocks, the second partial.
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
