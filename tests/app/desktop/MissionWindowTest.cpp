// The first mission in the window, as a person plays it: the HUD's health bar follows the
// player's health and the radar stands where the radar component puts it; at low health the
// red vignette shows at the screen's edges but under the HUD (Pause and the radar keep their
// colours).
#include "Screenshot.h"
#include "app/desktop/Desktop.h"
#include "engine/scene/SceneManager.h"
#include "game/mission/RadarSystemNew.h"
#include "kits/fps/FPSPlayer.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using desktop_test::Rgb;
using desktop_test::Shot;

namespace {

bool healthGreen(const Rgb& c) { return c.g > 150 && c.r < 120 && c.b < 120; }
bool radarGreen(const Rgb& c) { return c.g * 10 > c.r * 18 && c.g > c.b; }

// The longest run of health-green pixels along a row.
int greenRun(const Shot& s, int y, int x0, int x1) {
  int best = 0, run = 0;
  for (int x = x0; x < x1; ++x) {
    run = healthGreen(s.at(x, y)) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// Mean colour of a rectangle.
Rgb mean(const Shot& s, int x0, int y0, int x1, int y1) {
  long r = 0, g = 0, b = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb c = s.at(x, y);
      r += c.r, g += c.g, b += c.b;
    }
  const long n = static_cast<long>(x1 - x0) * (y1 - y0);
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

}  // namespace

TEST(MissionWindow, TheHealthBarFollowsTheHealthAndTheRadarIsWhereItsComponentPutsIt) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::World w{engine::EngineConfig{OUTPOST_ASSETS_DIR, 1.0f / 60, 1, 1280, 720}};
  std::string error;
  ASSERT_TRUE(w.eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error)) << error;
  ASSERT_TRUE(w.eng.scenes().switchTo("4_Mission1"));
  const auto dir = std::filesystem::temp_directory_path() / ("outpost-mission-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto full = dir / "full.png", half = dir / "half.png", low = dir / "low.png";

  outpost::desktop::WindowOptions o;
  o.fixedFrameTime = 1.0 / 60;
  o.frames = 702;
  std::unique_ptr<outpost::desktop::Desktop> window;
  glm::vec2 radarAt{0};
  float radarSize = 0;
  // Play starts after the entry cut-scene (6 s) and the radar a second later.
  o.beforeFrame = [&](long f) {
    if (f == 600) window->screenshotNextFrame(full.string());
    if (f == 640) w.get<kits::fps::FPSPlayer>("FPSController/Player")->hitPoints = 500;
    if (f == 660) {
      window->screenshotNextFrame(half.string());
      auto* radar = w.get<game::RadarSystemNew>("FPSController/Player/Radar");
      radarAt = radar->inposition;
      radarSize = radar->Size;
    }
    if (f == 680) w.get<kits::fps::FPSPlayer>("FPSController/Player")->hitPoints = 100;  // a tenth: the edges stay red
    if (f == 700) window->screenshotNextFrame(low.string());
  };
  window = outpost::desktop::Desktop::open(o, error);
  ASSERT_TRUE(window) << error;
  window->play(w.eng);
  window.reset();

  Shot a, b, c;
  ASSERT_TRUE(desktop_test::readPng(full, a));
  ASSERT_TRUE(desktop_test::readPng(half, b));
  ASSERT_TRUE(desktop_test::readPng(low, c));
  std::filesystem::remove_all(dir);

  // The bar sits in the top-left quarter: at full health a long green bar, at half health half of it.
  int fullRun = 0, halfRun = 0;
  for (int y = 10; y < 120; ++y) {
    fullRun = std::max(fullRun, greenRun(a, y, 0, 640));
    halfRun = std::max(halfRun, greenRun(b, y, 0, 640));
  }
  EXPECT_GT(fullRun, 150);
  EXPECT_NEAR(static_cast<double>(halfRun) / fullRun, 0.5, 0.03);

  // The radar's square: its background fills the square the component computed, inside the screen.
  ASSERT_GT(radarSize, 100);
  const int x0 = static_cast<int>(radarAt.x) + 2, y0 = static_cast<int>(radarAt.y) + 2;
  const int side = static_cast<int>(radarSize) - 4;
  ASSERT_LE(x0 + side, 1280);
  ASSERT_LE(y0 + side, 720);
  EXPECT_GT(b.count(x0, y0, x0 + side, y0 + side, radarGreen), side * side * 6 / 10);
  EXPECT_LT(b.count(0, y0, side, y0 + side, radarGreen), side * side / 20) << "the opposite side has no radar";

  // Low health: the left edge of the view turns red, the radar and the Pause button in the
  // top-right corner (where the vignette is deepest) do not.
  const Rgb edgeHalf = mean(b, 0, 300, 24, 420), edgeLow = mean(c, 0, 300, 24, 420);
  EXPECT_GT(edgeLow.r - edgeLow.g, edgeHalf.r - edgeHalf.g + 40) << "the vignette shows at the edge";
  EXPECT_GT(c.count(x0, y0, x0 + side, y0 + side, radarGreen), side * side * 6 / 10) << "the radar is not tinted";
  const int px = 1280 - 53, py = 53;  // the Pause button's middle (80 reference units in from the corner)
  const Rgb pauseHalf = mean(b, px - 15, py - 15, px + 15, py + 15), pauseLow = mean(c, px - 15, py - 15, px + 15, py + 15);
  EXPECT_NEAR(pauseLow.r, pauseHalf.r, 10) << "Pause is not tinted";
  EXPECT_NEAR(pauseLow.g, pauseHalf.g, 10);
  EXPECT_NEAR(pauseLow.b, pauseHalf.b, 10);
}

// The kit's in-game menu reads as a titled menu: its title is written in the middle of the box's
// top strip, larger than a small note (it was 16 pixels high at the strip's top-left corner).
TEST(MissionWindow, TheKitMenusTitleStandsInTheMiddleOfItsStrip) {
  const auto script = std::filesystem::temp_directory_path() / ("outpost-kitmenu-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << "60 message FPSController/Player openMenu\n";
  const Shot s = desktop_test::screenshot("--scene 4_Mission1 --input " + script.string(), 62);
  std::filesystem::remove(script);
  ASSERT_TRUE(s.ok());
  // The strip at 1280 x 720: x 228..1052, y 152..206 (one button high, a spacing above the buttons).
  int x0 = 1280, x1 = 0, y0 = 720, y1 = 0;
  for (int y = 153; y < 206; ++y)
    for (int x = 229; x < 1051; ++x)
      if (const Rgb c = s.at(x, y); c.r > 215 && c.g > 215 && c.b > 215)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  ASSERT_LT(x0, x1) << "no title in the strip";
  EXPECT_NEAR((x0 + x1) / 2.0, 640, 12) << "centred across";
  EXPECT_NEAR((y0 + y1) / 2.0, 179, 8) << "centred up and down";
  EXPECT_GE(y1 - y0, 20) << "as tall as a title";
  EXPECT_LE(y1 - y0, 50) << "within the strip";
}
