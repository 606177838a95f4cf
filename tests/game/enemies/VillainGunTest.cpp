// The villains' guns: the cadence of their shots by the villain's animation state, their
// tables of watched states, and no flash or harm while the mission is not Playing.
#include "support/World.h"

#include "FlashProbe.h"

#include "game/enemies/CharacterAnimation.h"
#include "game/enemies/MuzzleFlashControl_Viillain.h"
#include "game/mission/MissionManager.h"

#include <functional>
#include <vector>

using testing_support::World;
using testing_support::flashesSeen;
using namespace game;
using State = MissionManager::MissionState;

namespace {
// Each gun on a muzzle under the villain's body, the controllers driven by the test.
const char* kScene = R"(
templates:
  - name: Flash
    components: [{type: FlashProbe}, {type: TimedDestroy, destroyTime: 0.05}]
objects:
  - name: Mission
    components: [{type: MissionManager, CurrentMissionState: Playing}]
  - name: Hacker
    components: [{type: Animator}, {type: HackerAnimation}]
    children:
      - name: Muzzle1
        components: [{type: MuzzleFlashControl_Viillain1, m_animationComponent: Hacker, muzzleFlashPrefab: Flash,
                      m_MissionManagerScript: Mission}]
  - name: Warrior
    components: [{type: Animator}, {type: WarriorAnimation}]
    children:
      - name: Muzzle2
        components: [{type: MuzzleFlashControl_Viillain2, m_animationComponent: Warrior, muzzleFlashPrefab: Flash,
                      m_MissionManagerScript: Mission}]
  - name: Steel
    components: [{type: Animator}, {type: SteelAnimation}]
    children:
      - name: Muzzle3
        components: [{type: MuzzleFlashControl_Viillain3, m_animationComponent: Steel, muzzleFlashPrefab: Flash,
                      m_MissionManagerScript: Mission}]
)";

// One row per villain gun. The numbers in it are values of that villain's own animation enum, so
// they can't be carried over from one row to another.
struct Gun {
  const char* name;
  const char* muzzle;
  // Writing the field directly lets a test hold a gun in a state for as long as it likes, without
  // the villain's own logic changing it.
  std::function<void(World&, int)> set;  // writes the controller's state field
  int shoot, die;
  std::vector<int> rearm, keep;  // states that re-arm the double delay, and those that do not
};

// Built on first use and then shared by the tests, which read it and do not change it.
const std::vector<Gun>& guns() {
  static const std::vector<Gun> g = {
      {"Hacker", "Muzzle1",
       [](World& w, int s) { w.get<HackerAnimation>("Hacker")->hackerCurrentAnimationState = HackerAnimation::hackerAnimation(s); },
       2, 5, {1, 3, 4}, {0}},
      {"Warrior", "Muzzle2",
       [](World& w, int s) { w.get<WarriorAnimation>("Warrior")->warriorCurrentAnimationState = WarriorAnimation::warriorAnimation(s); },
       2, 5, {1}, {0, 3, 4}},
      {"Steel", "Muzzle3",
       [](World& w, int s) { w.get<SteelAnimation>("Steel")->steelCurrentAnimationState = SteelAnimation::steelAnimation(s); },
       2, 3, {1}, {0}},
  };
  return g;
}

// Shot times (game time) of one muzzle while `seconds` pass.
std::vector<double> shots(World& w, const char* muzzle, double seconds) {
  // The flash list outlives a World, so this remembers its length and looks at new entries alone.
  // The tests also clear it before they build a world, because times start again from zero there.
  const size_t before = flashesSeen().size();
  w.seconds(seconds);
  std::vector<double> out;
  for (size_t i = before; i < flashesSeen().size(); ++i)
    if (flashesSeen()[i].second == muzzle) out.push_back(flashesSeen()[i].first);
  return out;
}
}  // namespace

TEST(VillainGuns, FireByTheirTableOfWatchedStates) {
  for (const Gun& g : guns()) {
    SCOPED_TRACE(g.name);
    std::vector<int> cases = g.rearm;
    cases.insert(cases.end(), g.keep.begin(), g.keep.end());
    // A fresh world for each state between bursts, so that no delay is carried over from the case
    // before.
    for (int between : cases) {
      flashesSeen().clear();
      World w;
      ASSERT_TRUE(w.load(kScene));
      g.set(w, g.shoot);
      // With a fireRate of 0.5 s the shots fall at 1.0, 1.5 and 2.0 s, so a window of 2.1 s holds
      // exactly three.
      const auto first = shots(w, g.muzzle, 2.1);
      ASSERT_EQ(first.size(), 3u) << "after 2 x fireRate, then every fireRate";
      EXPECT_NEAR(first[0], 1.0, 0.03);
      EXPECT_NEAR(first[2] - first[1], 0.5, 0.03);
      g.set(w, between);
      // This quiet second also carries the clock to 3.1 s, past 2.5 s, when the next shot of the
      // first burst would have been due.
      EXPECT_TRUE(shots(w, g.muzzle, 1).empty());
      g.set(w, g.shoot);
      const double back = w.eng.time.time;
      // A state that re-arms makes the gun wait the full 1.0 s again, so the shot comes at about
      // 4.1 s. After one that does not, the old due time has already passed and the gun fires at
      // once. The window of 1.2 s covers both, and the first shot alone is compared.
      const auto again = shots(w, g.muzzle, 1.2);
      ASSERT_FALSE(again.empty());
      const bool rearms = std::find(g.rearm.begin(), g.rearm.end(), between) != g.rearm.end();
      EXPECT_NEAR(again[0] - back, rearms ? 1.0 : 0.0, 0.05) << "between bursts: state " << between;
    }
    flashesSeen().clear();
    World w;
    ASSERT_TRUE(w.load(kScene));
    // The state is set before the first frame, so the gun meets Die without having fired. The
    // lookup by path gives null once the muzzle is switched off.
    g.set(w, g.die);
    w.frames(2);
    EXPECT_EQ(w.find(std::string(g.name) + "/" + g.muzzle), nullptr) << "switched off at Die";
  }
}

TEST(VillainGuns, NeitherFlashNorHurtWhileTheMissionIsNotPlayingYetKeepTheirCadence) {
  // Three different states that are not Playing, so a gun that tested for Paused alone would fail.
  for (State pause : {State::Paused, State::EntryScene, State::Reviving}) {
    for (const Gun& g : guns()) {
      SCOPED_TRACE(std::string(g.name) + " state " + std::to_string(int(pause)));
      flashesSeen().clear();
      World w;
      ASSERT_TRUE(w.load(kScene));
      auto* mission = w.get<MissionManager>("Mission");
      g.set(w, g.shoot);
      // The one shot here is at 1.0 s; the clock stops at 1.1 s with the next due at 1.5 s.
      EXPECT_EQ(shots(w, g.muzzle, 1.1).size(), 1u);
      EXPECT_EQ(mission->healthDecrementCounter, 1) << "one reducePlayerHealth per shot";
      mission->CurrentMissionState = pause;
      EXPECT_TRUE(shots(w, g.muzzle, 1.1).empty()) << "the shots due at 1.5 and 2.0 s are skipped";
      EXPECT_EQ(mission->healthDecrementCounter, 1);
      mission->CurrentMissionState = State::Playing;
      // Play resumes at 2.2 s. Had the due time stood still at 1.5 s, a shot would come at once;
      // since it moved on by 0.5 s steps, the next is at 2.5 s and the one after falls outside
      // this window, which ends at 2.7 s.
      const auto after = shots(w, g.muzzle, 0.5);
      ASSERT_EQ(after.size(), 1u);
      EXPECT_NEAR(after[0], 2.5, 0.03) << "the next-shot time moved on while skipping";
      EXPECT_EQ(mission->healthDecrementCounter, 2);
    }
  }
}
