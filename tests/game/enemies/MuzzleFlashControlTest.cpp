// The soldier's gun: cadence by the soldier's animation state, damage only while fully seen.
#include "support/World.h"

#include "FlashProbe.h"

#include "game/enemies/CharacterAnimation.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/MuzzleFlashControl.h"
#include "game/mission/MissionManager.h"

using testing_support::World;
using testing_support::flashesSeen;
using namespace game;
using S = SoldierAnimation::soldierAnimation;

namespace {
// A soldier without patrol points stands still; the test drives its animation state.
const char* kScene = R"(
templates:
  - name: Flash
    components: [{type: FlashProbe}, {type: TimedDestroy, destroyTime: 0.05}]
objects:
  - name: Mission
    components: [{type: MissionManager, CurrentMissionState: Playing, totalEnemies: 100}]
  - name: Soldier
    components:
      - {type: Enemy, managerScript: Mission, m_animationPlayer: "Soldier/Body"}
    children:
      - name: Body
        components: [{type: Animator}, {type: SoldierAnimation}]
      - name: Muzzle
        components:
          - {type: MuzzleFlashControl, m_animationComponent: "Soldier/Body", muzzleFlashPrefab: Flash,
             m_MissionManagerScript: Mission, m_AI_Script: Soldier, fireRate: 0.5}
)";

struct Rig {
  World w;
  SoldierAnimation* anim = nullptr;
  Enemy* enemy = nullptr;
  int flashes = 0;  // copies made so far
  explicit Rig() {
    flashesSeen().clear();
    EXPECT_TRUE(w.load(kScene));
    anim = w.get<SoldierAnimation>("Soldier/Body");
    enemy = w.get<Enemy>("Soldier");
  }
  void set(S s) { anim->soldierCurrentAnimationState = s; }
  // Frames until `seconds` have passed; returns the game times of the shots seen.
  std::vector<double> run(double seconds) {
    const size_t before = flashesSeen().size();
    w.seconds(seconds);
    std::vector<double> shots;
    for (size_t i = before; i < flashesSeen().size(); ++i) {
      EXPECT_EQ(flashesSeen()[i].second, "Muzzle") << "a flash is the muzzle's child";
      shots.push_back(flashesSeen()[i].first);
    }
    flashes = static_cast<int>(flashesSeen().size());
    return shots;
  }
};
}  // namespace

TEST(MuzzleFlashControl, FirstShotAfterTwoIntervalsThenEveryInterval) {
  Rig r;
  r.set(S::Shoot);
  const auto shots = r.run(2.1);
  ASSERT_EQ(shots.size(), 3u);  // at about 1.0, 1.5 and 2.0 s
  EXPECT_NEAR(shots[0], 1.0, 0.03);
  EXPECT_NEAR(shots[1] - shots[0], 0.5, 0.03);
  EXPECT_NEAR(shots[2] - shots[1], 0.5, 0.03);
}

TEST(MuzzleFlashControl, OnlyRunAndAimRearmTheDoubleDelay) {
  struct Case { S between; double secondBurstFirstShotAfter; };
  const Case cases[] = {{S::Aim, 1.0}, {S::Run, 1.0}, {S::Idle, 0.0}, {S::Walk, 0.0}, {S::Reload, 0.0}};
  for (const Case& c : cases) {
    Rig r;
    r.set(S::Shoot);
    r.run(1.6);  // two shots, the next one due at about 2.0 s
    r.set(c.between);
    r.run(1.0);
    r.set(S::Shoot);
    const double back = r.w.eng.time.time;
    const auto shots = r.run(1.2);
    ASSERT_FALSE(shots.empty());
    EXPECT_NEAR(shots[0] - back, c.secondBurstFirstShotAfter, 0.05) << "between bursts: state " << int(c.between);
  }
}

TEST(MuzzleFlashControl, HurtsOnlyWhileThePlayerIsFullySeenAndGoesOffAtDeath) {
  Rig r;
  auto* mission = r.w.get<MissionManager>("Mission");
  r.set(S::Shoot);
  r.enemy->isPlayerCompleteVisible = false;
  r.run(1.6);  // two flashes, no damage
  EXPECT_EQ(r.flashes, 2);
  EXPECT_EQ(mission->healthDecrementCounter, 0);
  r.enemy->isPlayerCompleteVisible = true;
  r.run(1.0);  // two more, both hurting
  EXPECT_EQ(mission->healthDecrementCounter, 2);
  r.set(S::Die);
  r.run(0.1);
  EXPECT_EQ(r.w.find("Soldier/Muzzle"), nullptr);
}
