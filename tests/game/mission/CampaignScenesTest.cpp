// The five mission scenes of the build list, as built: each one's unlock key leads to the next
// mission's lock, its kill count is the number of its soldiers, every soldier stands on the
// navigation mesh with a sighting volume, the missions end with their villains, and the HUD has
// every control the player needs.
#include "support/World.h"

#include "engine/nav/Navigation.h"
#include "engine/ui/Ui.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyActivator.h"
#include "game/enemies/EnemySightingIntelligence.h"
#include "game/enemies/MultiEnemyEnabler.h"
#include "game/enemies/Villain2_AI.h"
#include "game/enemies/Villain3_AI.h"
#include "game/enemies/VillainAI.h"
#include "game/menu/ButtonLockManager_3.h"
#include "game/mission/M4Destinantion.h"
#include "game/mission/MissionManager.h"
#include "kits/waypoints/PathMover.h"

#include <set>

using testing_support::World;
using Mission = game::MissionManager;

namespace {

struct MissionCase {
  const char* scene;
  const char* unlocks;  // the next mission's key
  const char* villain;  // the villain class, or ""
  // The completion screen: its title picture, and where its right-hand button leads (and so what
  // that button's picture says): the next mission, or after the last one the missions, all open.
  const char* completeFrame;
  const char* onwardButton;
  const char* onwardScene;
};
const MissionCase kMissions[] = {
    {"4_Mission1", "Is_Level2_Locked", "", "MissionCompleteFrame", "NextMissionButton", "5_Mission2"},
    {"5_Mission2", "Is_Level3_Locked", "", "MissionCompleteFrame", "NextMissionButton", "6_Mission3"},
    {"6_Mission3", "Is_Level4_Locked", "VillainAI", "MissionCompleteFrame", "NextMissionButton", "7_Mission4"},
    {"7_Mission4", "Is_Level5_Locked", "Villain2_AI", "MissionCompleteFrame", "NextMissionButton", "8_Mission5"},
    {"8_Mission5", "Is_Level6_Locked", "Villain3_AI", "CampaignCompleteFrame", "MissionsButton", "3_MissionSelection"},
};

class CampaignScenes : public ::testing::TestWithParam<MissionCase> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(w.eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error)) << error;
  }
  // Every component of a type in the scene, on switched-off objects too.
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    for (auto& o : w.eng.objects())
      for (auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // An object by path from a root, switched-off ones included.
  bool exists(const std::string& path) {
    const auto slash = path.find('/');
    for (auto& o : w.eng.objects()) {
      if (o->parent() || o->name != path.substr(0, slash)) continue;
      if (slash == std::string::npos || o->findChild(path.substr(slash + 1))) return true;
    }
    return false;
  }
  World w;
};

}  // namespace

TEST_P(CampaignScenes, AMissionIsCompleteAndWiredToTheCampaign) {
  const MissionCase& m = GetParam();
  ASSERT_TRUE(w.eng.scenes().switchTo(m.scene));
  w.frames(2);
  EXPECT_EQ(w.log.errors(), 0);
  for (auto& line : w.log.lines) EXPECT_EQ(line.find("misses"), std::string::npos) << line;

  auto* mission = w.get<Mission>("Mission");
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(mission->nextMissionToUnlockPref, m.unlocks);
  EXPECT_EQ(mission->PlayerRevival, Mission::CanRevive::Enabled);

  // The kill count is the whole garrison, reinforcements included, of both attack types.
  const auto soldiers = all<game::Enemy>();
  EXPECT_EQ(mission->totalEnemies, static_cast<int>(soldiers.size()));
  std::set<game::Enemy::attackType> styles;
  int reinforcements = 0;
  auto& nav = engine::Navigation::of(w.eng).world();
  ASSERT_TRUE(nav.hasMesh());
  for (auto* s : soldiers) {
    styles.insert(s->enemyAttackType);
    if (!s->object().activeInHierarchy()) ++reinforcements;
    EXPECT_TRUE(nav.nearestPoint(s->object().transform.position(), 0.5f)) << s->object().name << " off the mesh";
    for (auto& p : s->AllDestinations) {
      ASSERT_TRUE(p) << s->object().name;
      EXPECT_TRUE(nav.nearestPoint(p->transform.position(), 0.5f)) << s->object().name << " patrols off the mesh";
    }
    auto* volume = s->object().findChild("Sighting");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->getComponent<game::EnemySightingIntelligence>()->m_AIScript.get(), s);
  }
  EXPECT_EQ(styles.size(), 2u) << "chasing and distant attackers";
  EXPECT_GE(reinforcements, 1);
  int chains = 0;
  for (auto* a : all<game::EnemyActivator>()) chains += a->otherSightingScript ? 1 : 0;
  EXPECT_GE(chains, 1) << "an alert chain";
  int waiting = 0;
  for (auto* e : all<game::MultiEnemyEnabler>()) waiting += static_cast<int>(e->enemies.size());
  EXPECT_EQ(waiting, reinforcements) << "every reinforcement is brought in by a death or a trigger";

  // The villain, switched on by the goal marker.
  if (*m.villain) {
    EXPECT_EQ(mission->hasVillain, Mission::Villain::Yes);
    ASSERT_TRUE(mission->villain && mission->destinationPoint && mission->villainEntryCamera);
    bool found = false;
    for (auto& c : mission->villain->components()) found = found || c->className() == std::string(m.villain);
    EXPECT_TRUE(found) << m.villain;
    EXPECT_FALSE(mission->villain->activeSelf());
  } else {
    EXPECT_EQ(mission->hasVillain, Mission::Villain::No);
  }

  // The player's HUD and screens.
  for (const char* path :
       {"HUD/GamePlay/HealthBar", "HUD/GamePlay/HealthText", "HUD/GamePlay/Stick", "HUD/GamePlay/FireButton",
        "HUD/GamePlay/CrouchButton", "HUD/GamePlay/NextWeaponButton", "HUD/GamePlay/FlashlightButton",
        "HUD/GamePlay/UseWeaponButton", "HUD/GamePlay/ZoomButton", "HUD/GamePlay/PauseButton", "HUD/Pause/ResumeButton",
        "HUD/Pause/RestartButton", "HUD/Pause/MenuButton", "HUD/Fail/RestartButton", "HUD/Fail/MenuButton",
        "HUD/Complete/Reward", "HUD/Complete/NextMissionButton", "HUD/Complete/MenuButton",
        "HUD/Revive/WatchVideoButton", "HUD/Revive/GiveUpButton", "EntryCamera", "FPSController/ActionCamera",
        "FPSController/Player/DeathCamera", "FPSController/Player/Radar"})
    EXPECT_TRUE(exists(path)) << path;
}

TEST_P(CampaignScenes, TheWholeGarrisonCanBeKilledAndTheKillCountEndsAtZero) {
  const MissionCase& m = GetParam();
  ASSERT_TRUE(w.eng.scenes().switchTo(m.scene));
  w.seconds(7);  // past the entry cut-scene
  auto* mission = w.get<Mission>("Mission");
  for (int round = 0; round < 10 && mission->totalEnemies > 0; ++round) {
    bool killed = false;
    for (auto* s : all<game::Enemy>())
      if (s->isAlive && s->object().activeInHierarchy()) {
        s->object().sendMessage("onHit");
        killed = true;
      }
    if (!killed)  // the rest wait for an alarm the player walks into
      for (auto* e : all<game::MultiEnemyEnabler>()) e->object().sendMessage("enableOtherEnemy");
    w.frames(3);
  }
  EXPECT_EQ(mission->totalEnemies, 0);
  for (auto* s : all<game::Enemy>()) {
    EXPECT_FALSE(s->isAlive) << s->object().name;
    EXPECT_TRUE(s->object().activeInHierarchy()) << s->object().name << ": the body stays where it fell";
  }
  w.seconds(4);
  if (*m.villain)
    EXPECT_TRUE(mission->destinationPoint->activeSelf()) << "the goal marker is shown";
  else
    EXPECT_EQ(mission->CurrentMissionState, Mission::MissionState::MissionCompleted);
}

// A won mission's screen says what its buttons do: the last mission has no next one to offer.
TEST_P(CampaignScenes, TheCompletionScreenLeadsOnToWhatItsPicturesSay) {
  const MissionCase& m = GetParam();
  ASSERT_TRUE(w.eng.scenes().switchTo(m.scene));
  w.seconds(7);
  w.get<Mission>("Mission")->onMissionComplete();
  w.seconds(3);
  auto* frame = w.get<engine::Image>("HUD/Complete/Frame");
  auto* onward = w.get<engine::Button>("HUD/Complete/NextMissionButton");
  ASSERT_TRUE(frame && onward);
  ASSERT_TRUE(onward->object().activeInHierarchy()) << "the completion screen is up";
  EXPECT_EQ(frame->sprite, m.completeFrame);
  EXPECT_EQ(onward->object().getComponent<engine::Image>()->sprite, m.onwardButton);
  EXPECT_TRUE(onward->press());
  w.seconds(1);
  EXPECT_EQ(w.eng.scenes().currentName(), m.onwardScene);
}

INSTANTIATE_TEST_SUITE_P(Missions, CampaignScenes, ::testing::ValuesIn(kMissions),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(CampaignScenesTogether, UnlockKeysChainThroughMissionSelectionAndTheCampaignHasItsSetPieces) {
  World w;
  std::string error;
  ASSERT_TRUE(w.eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error)) << error;
  ASSERT_TRUE(w.eng.scenes().switchTo("3_MissionSelection"));
  for (int n = 1; n <= 5; ++n) {
    auto* lock = w.get<game::ButtonLockManager_3>("Canvas/Missions/Mission" + std::to_string(n));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->lockPrefrence, "Is_Level" + std::to_string(n) + "_Locked");
  }
  int countTriggers = 0;
  for (const MissionCase& m : kMissions) {
    ASSERT_TRUE(w.eng.scenes().switchTo(m.scene));
    auto* mission = w.get<Mission>("Mission");
    if (std::string(m.scene) == "4_Mission1") {
      // The first mission rides the player's rig and the helicopter on path movers.
      EXPECT_TRUE(mission->isMission1);
      ASSERT_TRUE(mission->moverControllerScript);
      EXPECT_NE(w.get<kits::waypoints::PathMover>("FPSController"), nullptr);
      EXPECT_NE(w.get<kits::waypoints::PathMover>("Helicopter"), nullptr);
    } else {
      EXPECT_FALSE(mission->isMission1) << m.scene;
    }
    countTriggers += w.eng.findObjectOfType<game::M4Destinantion>() ? 1 : 0;
  }
  EXPECT_EQ(countTriggers, 1) << "one mission shows a marker by the soldiers left";
}
