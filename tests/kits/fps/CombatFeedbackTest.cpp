// The kit's combat feedback: which marker a hit shows and for how long, the firing bloom that
// settles, the bearing of a shooter on screen, and the rumble requests of shots and hurts.
#include "support/World.h"

#include "engine/input/Input.h"
#include "kits/fps/CombatFeedback.h"
#include "kits/fps/Crosshair.h"

using kits::fps::CombatFeedback;
using Mark = CombatFeedback::Mark;
using testing_support::World;

TEST(CombatFeedback, AShooterBearsOnScreenClockwiseFromAhead) {
  struct Case {
    glm::vec3 forward, target;
    float degrees;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, 10}, 0},    {{0, 0, 1}, {10, 0, 0}, 90},   {{0, 0, 1}, {-10, 0, 0}, -90},
      {{0, 0, 1}, {0, 5, -10}, 180}, {{1, 0, 0}, {0, 0, -10}, 90},  {{0, 0, 1}, {10, -3, 10}, 45},
      {{0.7071f, -0.5f, 0.7071f}, {0, 0, 10}, -45},  // looking down and to the right: height does not count
  };
  for (const Case& c : cases) EXPECT_NEAR(kits::fps::screenBearing({0, 0, 0}, c.forward, c.target), c.degrees, 0.01f);
  EXPECT_NEAR(kits::fps::screenBearing({5, 0, 5}, {0, 0, 1}, {5, 0, 0}), 180, 0.01f) << "from where the viewer stands";
}

TEST(CombatFeedback, AHeadShotOutranksTheKillItCausesAndTheMarkerFades) {
  World w;
  auto& fb = CombatFeedback::of(w.eng);
  EXPECT_EQ(fb.marker(), Mark::None);
  fb.hit(Mark::HeadShot);
  fb.hit(Mark::Kill);
  EXPECT_EQ(fb.marker(), Mark::HeadShot);
  EXPECT_EQ(fb.marks(), 2);
  w.seconds(0.1);
  fb.hit(Mark::Hit);  // a weaker hit inside the marker's life does not replace it
  EXPECT_EQ(fb.marker(), Mark::HeadShot);
  w.seconds(CombatFeedback::kMarkerSeconds + 0.05);
  EXPECT_EQ(fb.marker(), Mark::None);
  fb.hit(Mark::Hit);
  float age = 1;
  EXPECT_EQ(fb.marker(&age), Mark::Hit);
  EXPECT_LT(age, 0.1f);
}

TEST(CombatFeedback, FiringBloomsTheAimAndItSettlesBack) {
  World w;
  auto& fb = CombatFeedback::of(w.eng);
  for (int i = 0; i < 10; ++i) fb.fired();
  EXPECT_FLOAT_EQ(fb.bloom(), CombatFeedback::kBloomMax);
  w.seconds(0.2);
  EXPECT_NEAR(fb.bloom(), CombatFeedback::kBloomMax - 0.2f * CombatFeedback::kBloomSettle, 0.05f);
  w.seconds(1);
  EXPECT_EQ(fb.bloom(), 0);
  // The crosshair opens with the weapon's spread, movement and bloom, and is smallest at rest.
  const float rest = kits::fps::Crosshair::opennessFor(0.5f, 0, 0);
  EXPECT_GT(kits::fps::Crosshair::opennessFor(2.5f, 0, 0), rest);
  EXPECT_GT(kits::fps::Crosshair::opennessFor(0.5f, 1, 0), rest);
  EXPECT_GT(kits::fps::Crosshair::opennessFor(0.5f, 0, 1), rest);
}

TEST(CombatFeedback, ShotsAndHurtsAskTheControllerToRumbleHurtsHarder) {
  World w;
  auto& fb = CombatFeedback::of(w.eng);
  const int before = w.eng.input().lastRumble().serial;
  fb.fired();
  const float shot = w.eng.input().lastRumble().strength;
  EXPECT_EQ(w.eng.input().lastRumble().serial, before + 1);
  const glm::vec3 from{3, 0, 4};
  fb.hurt(100, &from);
  EXPECT_EQ(w.eng.input().lastRumble().serial, before + 2);
  EXPECT_GT(w.eng.input().lastRumble().strength, shot);
  EXPECT_TRUE(fb.hurtHasSource());
  EXPECT_EQ(fb.hurtFrom(), from);
  fb.hurt(100, nullptr);
  EXPECT_FALSE(fb.hurtHasSource());
}

// Every shooter of the latest hurts is kept, one entry each: a shooter firing again renews its
// entry, a fifth shooter takes the oldest one's place. Before, only the last shooter was kept,
// so the HUD pointed to one of several.
TEST(CombatFeedback, TheLatestHurtsKeepOneEntryPerShooter) {
  World w;
  auto& fb = CombatFeedback::of(w.eng);
  const glm::vec3 shooters[] = {{10, 0, 0}, {-10, 0, 0}, {0, 0, 10}, {0, 0, -10}, {20, 0, 20}};
  const auto holds = [&](const glm::vec3& p) {
    int n = 0;
    for (const auto& s : fb.hurtSources()) n += s.at > -1e8 && s.from == p ? 1 : 0;
    return n;
  };
  for (int i = 0; i < 4; ++i) {
    fb.hurt(10, &shooters[i]);
    w.frames(1);
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(holds(shooters[i]), 1) << i;
  const glm::vec3 moved = shooters[0] + glm::vec3(1, 0, 0);  // the first shooter again, a step on
  fb.hurt(10, &moved);
  w.frames(1);
  EXPECT_EQ(holds(moved), 1);
  EXPECT_EQ(holds(shooters[0]), 0) << "renewed where it stands now";
  fb.hurt(10, &shooters[4]);
  EXPECT_EQ(holds(shooters[4]), 1);
  EXPECT_EQ(holds(shooters[1]), 0) << "the oldest shooter made room";
  EXPECT_EQ(holds(moved), 1);
}
