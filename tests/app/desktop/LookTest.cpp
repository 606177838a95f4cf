// The look of the world as a player sees it: sunlight and its shadows, the places, the people
// and the guns, read back from the window's own screenshots.
#include "Screenshot.h"

#include <gtest/gtest.h>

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
