// The look of the world as a player sees it: sunlight and its shadows, the places, the people
// and the guns, read back from the window's own screenshots.
#include "Screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

using desktop_test::Shot;
using desktop_test::screenshot;

namespace {

std::string sunlight(int quality) {
  return "--assets " + desktop_test::fixtures() + " --scene Sunlight --quality " + std::to_string(quality);
}

}  // namespace

// Two like crates under a low western sun, a tall wall between them. With shadows the crate
// east of the wall lies in its shadow; the ground right at the wall's foot is shaded too (the
// shadow does not float off its caster), and a lit top has no dark streaks of self-shadowing.
TEST(Look, AFaceInTheSunIsBrighterThanTheSameFaceInShadowAndLowQualityDropsTheShadows) {
  const Shot full = screenshot(sunlight(2), 3), fast = screenshot(sunlight(0), 3);
  ASSERT_TRUE(full.ok() && fast.ok());
  const double litTop = full.luma(375, 292, 450, 302), shadedTop = full.luma(830, 292, 905, 302);
  EXPECT_GT(litTop, shadedTop * 1.3) << "the crate in the wall's shadow";
  EXPECT_GT(shadedTop, 25) << "ambient light lifts the shadow";
  EXPECT_GT(full.luma(300, 420, 500, 440), full.luma(740, 400, 780, 425) * 1.3) << "shade right at the wall's foot";
  const int streaks = full.count(375, 292, 450, 302, [&](const desktop_test::Rgb& c) { return c.luma() < litTop * 0.6; });
  EXPECT_LT(streaks, 75 * 10 / 20) << "no acne on a lit face";
  // Low quality lights both alike.
  EXPECT_NEAR(fast.luma(375, 292, 450, 302) / fast.luma(830, 292, 905, 302), 1.0, 0.1);
}

// The same yard's wall slides north and stops there: its shadow goes with it and stays where it
// stands, none is left on the crate it covered (nor smeared along its way), and what stood still
// all along keeps its own shadows.
TEST(Look, AShadowFollowsItsCasterAndStaysWhereItStops) {
  const std::string scene = "--assets " + desktop_test::fixtures() + " --scene SunlightMoving --quality 2";
  const Shot start = screenshot(scene, 3), stopped = screenshot(scene, 200);
  ASSERT_TRUE(start.ok() && stopped.ok());
  auto westTop = [](const Shot& s) { return s.luma(375, 292, 450, 302); };
  auto eastTop = [](const Shot& s) { return s.luma(830, 292, 905, 302); };
  EXPECT_GT(westTop(start), eastTop(start) * 1.3) << "the moving wall shades the eastern crate";
  EXPECT_NEAR(eastTop(stopped) / westTop(stopped), 1.0, 0.1) << "no shadow left behind on the crate";
  EXPECT_GT(stopped.luma(450, 222, 600, 236), stopped.luma(700, 222, 850, 236) * 1.3) << "the wall's shadow where it stands";
  EXPECT_GT(stopped.luma(560, 340, 620, 360), stopped.luma(470, 360, 520, 372) * 1.3) << "a still crate's own shadow";
}

namespace {

// The box round the pixels in columns x0..x1 that differ from the sky beside them in their row.
struct Extent {
  int left = 99999, right = -1, top = 99999, bottom = -1, pixels = 0;
  [[nodiscard]] int width() const { return right - left + 1; }
  [[nodiscard]] int height() const { return bottom - top + 1; }
};

Extent figure(const Shot& s, int x0, int x1) {
  Extent e;
  for (int y = 0; y < s.height; ++y) {
    // The sky on either side of the columns looked at, in between along the row.
    const desktop_test::Rgb a = s.at(x0 - 5, y), b = s.at(x1 + 5, y);
    for (int x = x0; x < x1; ++x) {
      const desktop_test::Rgb c = s.at(x, y);
      const float t = static_cast<float>(x - x0 + 5) / static_cast<float>(x1 - x0 + 10);
      const desktop_test::Rgb sky{static_cast<int>(a.r + t * (b.r - a.r)), static_cast<int>(a.g + t * (b.g - a.g)),
                                  static_cast<int>(a.b + t * (b.b - a.b))};
      if (std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) < 40) continue;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
      ++e.pixels;
    }
  }
  return e;
}

}  // namespace

// A soldier of 1.8 m, 5 m away under a 60-degree view, stands about 225 pixels tall on a 720-row
// frame and about a quarter of that wide; one that dies falls and stays down, lying longer than
// he is high.
TEST(Look, ASoldierStandsAtHisSizeAndOneWhoDiesFallsAndStaysDown) {
  const std::string scene = "--assets " + desktop_test::fixtures() + " --scene Figures";
  const Shot early = screenshot(scene, 2), late = screenshot(scene, 90);
  ASSERT_TRUE(early.ok() && late.ok());
  const Extent standing = figure(late, 380, 600);
  EXPECT_NEAR(standing.height(), 225, 25);
  EXPECT_LT(standing.width(), 130);
  EXPECT_GT(standing.pixels, 7000) << "a body, not a stick figure";
  EXPECT_NEAR(standing.bottom, 472, 12) << "feet on the ground line";
  const Extent dying = figure(early, 760, 1200), dead = figure(late, 760, 1200);
  EXPECT_NEAR(dying.height(), 225, 30) << "still up as he is hit";
  EXPECT_LT(dead.height(), standing.height() / 2);
  EXPECT_GT(dead.width(), dead.height() * 3 / 2);
  EXPECT_GT(dead.bottom, 460) << "down on the ground";
}

// The store's picture of the weapon on show is the gun itself (dark steel and polymer drawn from
// the model the player holds), not a coloured plate with its name.
TEST(Look, TheStoreShowsAPictureOfTheGun) {
  const auto script = std::filesystem::temp_directory_path() / ("outpost-look-store-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << "5 press Canvas/Home/WeaponStoreButton\n"
                        << "20 press Canvas/WeaponStore/NextButton\n26 press Canvas/WeaponStore/NextButton\n"
                        << "32 press Canvas/WeaponStore/NextButton\n38 press Canvas/WeaponStore/NextButton\n"
                        << "44 press Canvas/WeaponStore/NextButton\n";
  const Shot store = screenshot("--scene 2_Menu --input " + script.string(), 60);
  std::filesystem::remove(script);
  ASSERT_TRUE(store.ok());
  // The M4 on show, large at the left of the store (440 reference units square, 320 left of the
  // centre and 60 above it): a long dark grey shape.
  int left = 9999, right = -1, dark = 0;
  for (int y = 250; y < 390; ++y)
    for (int x = 280; x < 575; ++x) {
      const desktop_test::Rgb c = store.at(x, y);
      if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) >= 25 || c.luma() >= 70) continue;
      ++dark;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  EXPECT_GT(dark, 2000);
  EXPECT_GT(right - left, 200) << "a rifle is long";
}

// The menu and the mission selection stand before a place of the game that slowly turns (their
// own scene's objects and camera), not a still picture; their buttons are checked elsewhere.
TEST(Look, TheMenusStandBeforeAPlaceThatSlowlyTurns) {
  for (const char* scene : {"2_Menu", "3_MissionSelection"}) {
    SCOPED_TRACE(scene);
    const Shot first = screenshot(std::string("--scene ") + scene, 60), later = screenshot(std::string("--scene ") + scene, 300);
    ASSERT_TRUE(first.ok() && later.ok());
    int moved = 0;
    for (int y = 0; y < first.height; y += 2)
      for (int x = 0; x < first.width; x += 2) {
        const desktop_test::Rgb a = first.at(x, y), b = later.at(x, y);
        moved += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40 ? 1 : 0;
      }
    EXPECT_GT(moved, 640 * 360 / 20) << "the view has turned";
  }
}

// A level's cover box whose material is "Hidden..." is left to the pieces drawn over it: where it
// stands the ground shows, while the same box in a level that draws it is a crate. A lump, the
// places' low-faced round shape, is drawn at its size: 1.5 m at 7.5 m is about 125 of 720 rows.
TEST(Look, AHiddenCoverBoxIsLeftToItsPiecesAndALumpIsDrawnAtItsSize) {
  const Shot s = screenshot("--assets " + desktop_test::fixtures() + " --scene Pieces", 3);
  ASSERT_TRUE(s.ok());
  auto brown = [](const desktop_test::Rgb& c) { return c.r > c.g; };  // wood, not grass
  EXPECT_GT(s.count(800, 470, 845, 530, brown), 45 * 60 / 2) << "the drawn box";
  EXPECT_LT(s.count(435, 470, 480, 530, brown), 45 * 60 / 20) << "the hidden box shows the ground";
  Extent rock;
  for (int y = 0; y < 380; ++y)  // over the sky, which changes only with height
    for (int x = 400; x < 880; ++x) {
      const desktop_test::Rgb c = s.at(x, y), sky = s.at(100, y);
      if (std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) < 40) continue;
      rock.left = std::min(rock.left, x);
      rock.right = std::max(rock.right, x);
      rock.top = std::min(rock.top, y);
      rock.bottom = std::max(rock.bottom, y);
    }
  EXPECT_NEAR(rock.height(), 125, 15);
  EXPECT_NEAR(rock.width(), 125, 15);
}
