// The first mission in the window, as a person plays it: the HUD's health bar follows the
// player's health and the radar stands where the radar component puts it.
#include "Screenshot.h"
#include "app/desktop/Desktop.h"
#include "engine/scene/SceneManager.h"
#include "game/mission/RadarSystemNew.h"
#include "kits/fps/FPSPlayer.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
  const auto full = dir / "full.png", half = dir / "half.png";

  outpost::desktop::WindowOptions o;
  o.fixedFrameTime = 1.0 / 60;
  o.frames = 662;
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
  };
  window = outpost::desktop::Desktop::open(o, error);
  ASSERT_TRUE(window) << error;
  window->play(w.eng);
  window.reset();

  Shot a, b;
  ASSERT_TRUE(desktop_test::readPng(full, a));
  ASSERT_TRUE(desktop_test::readPng(half, b));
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
}
