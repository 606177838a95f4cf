// What tells a player what to do: the objective on the mission HUD follows the mission's own
// counters and objects, the first-time hints show once per player in the words of the controls
// in use, and the selection dialogs carry briefings and say what unlocks a locked mission.
#include "support/World.h"

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "game/enemies/Enemy.h"
#include "game/mission/MissionManager.h"
#include "game/mission/MissionObjective.h"
#include "game/player/FirstTimeHints.h"
#include "kits/fps/FPSPlayer.h"

using testing_support::World;
using State = game::MissionManager::MissionState;

namespace {

struct ObjectiveCase {
  int left;
  bool marker, villain;
  const char* text;
  float metres = -1;
};

TEST(MissionObjective, TheTextFollowsWhatTheMissionWaitsFor) {
  const ObjectiveCase cases[] = {
      {7, false, false, "Kill the guards: 7 left"}, {1, false, false, "Kill the guards: 1 left"},
      {0, true, false, "Reach the marker"},         {0, true, true, "Defeat the Hacker"},
      {0, false, true, "Defeat the Hacker"},        {0, false, false, ""},
      {-1, false, false, ""},                       {0, true, false, "Reach the marker: 23 m", 22.6f},
      {0, true, true, "Defeat the Hacker", 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::objectiveText(c.left, c.marker, c.villain, "the Hacker", c.metres), c.text) << c.left;
}

struct Campaign : ::testing::Test {
  // By path, switched-off objects included (the HUD hides during cut-scenes).
  engine::SceneObject* any(std::string_view path) {
    for (auto& o : w.eng.objects())
      if (!o->parent() && o->name == path.substr(0, path.find('/')))
        return path.find('/') == std::string_view::npos ? o.get() : o->findChild(path.substr(path.find('/') + 1));
    return nullptr;
  }
  std::string text(const std::string& path) {
    engine::SceneObject* o = any(path);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  void killOne() {
    std::vector<game::Enemy*> all;
    w.eng.findObjectsOfType<game::Enemy>(all);
    for (auto* e : all)
      if (e->isAlive) {
        e->object().sendMessage("onHit");
        return;
      }
  }
  World w;
};

TEST_F(Campaign, TheObjectiveCountsDownTheGuardsThenSendsThePlayerToTheMarkerAndTheVillain) {
  ASSERT_TRUE(w.startScene("6_Mission3"));
  w.seconds(7);
  auto* mission = w.get<game::MissionManager>("Mission");
  ASSERT_EQ(mission->CurrentMissionState, State::Playing);
  EXPECT_EQ(text("HUD/GamePlay/Objective"), "Kill the guards: 5 left");
  killOne();
  w.frames(2);
  EXPECT_EQ(text("HUD/GamePlay/Objective"), "Kill the guards: 4 left");
  while (mission->totalEnemies > 0) {
    killOne();
    w.frames(2);
  }
  w.seconds(4);  // the action camera
  EXPECT_EQ(text("HUD/GamePlay/Objective").rfind("Reach the marker: ", 0), 0u) << text("HUD/GamePlay/Objective");
  EXPECT_EQ(text("HUD/GamePlay/Objective").substr(text("HUD/GamePlay/Objective").size() - 2), " m");
  mission->enableVillainFightObjects();
  w.seconds(6);
  EXPECT_EQ(text("HUD/GamePlay/Objective"), "Defeat the Hacker");
}

TEST_F(Campaign, EachHintShowsOncePerPlayerInTheWordsOfTheControlsInUse) {
  ASSERT_TRUE(w.startScene("5_Mission2"));
  w.seconds(7);
  EXPECT_EQ(text("HUD/Hint"), game::FirstTimeHints::kMove.touch);
  w.eng.input().setStyle(engine::InputStyle::KeysAndMouse);
  w.frames(1);
  EXPECT_EQ(text("HUD/Hint"), "Move with W A S D") << "the keys by their bindings";
  w.seconds(5);
  EXPECT_EQ(text("HUD/Hint"), game::FirstTimeHints::kLook.keys);
  EXPECT_EQ(w.prefs().getInt("Hint_Move", 0), 1);
  EXPECT_EQ(w.prefs().getInt("Hint_Look", 0), 1);

  // The same player, the mission again: the hints already seen stay away.
  ASSERT_TRUE(w.startScene("5_Mission2"));
  w.seconds(7);
  w.eng.input().setStyle(engine::InputStyle::Controller);
  w.frames(1);
  EXPECT_EQ(text("HUD/Hint"), game::FirstTimeHints::kFire.pad);
  w.seconds(5.5);
  // With a weapon to switch to (the loadout gives the stored one besides the knife).
  const std::string after = text("HUD/Hint");
  EXPECT_TRUE(after.empty() || after == "Y takes your next weapon") << after;
  w.seconds(6);
  EXPECT_EQ(text("HUD/Hint"), "");
}

TEST_F(Campaign, EveryMissionDialogBriefsAndALockedOneSaysWhatUnlocksIt) {
  w.prefs().setInt("Is_Level2_Locked", 1);  // mission 2 open, 3 to 5 locked
  ASSERT_TRUE(w.startScene("3_MissionSelection"));
  w.frames(2);
  for (int n = 1; n <= 5; ++n) {
    const std::string dialog = "Canvas/Dialogs/Dialog" + std::to_string(n) + "/Description/";
    EXPECT_GT(text(dialog + "Briefing").size(), 60u) << n;
    EXPECT_NE(text(dialog + "Title").find("Mission " + std::to_string(n)), std::string::npos);
    if (n == 1) continue;
    engine::SceneObject* note = any(dialog + "Locked");
    ASSERT_NE(note, nullptr) << n;
    EXPECT_EQ(note->activeSelf(), n >= 3) << n;
    EXPECT_NE(note->getComponent<engine::Text>()->text.find("win Mission " + std::to_string(n - 1)),
              std::string::npos);
  }
}

}  // namespace

// The revive hint is written on the revive screen itself, and giving up leaves no hint for the
// failure screen (the HUD is off while the death camera runs, then comes back with that screen).
TEST_F(Campaign, TheReviveHintStaysOnTheReviveScreenAndGoesWithIt) {
  ASSERT_TRUE(w.startScene("5_Mission2"));
  w.seconds(7);
  for (const char* key : {"Hint_Move", "Hint_Look", "Hint_Fire", "Hint_Switch"}) w.prefs().setInt(key, 1);
  auto* mission = w.get<game::MissionManager>("Mission");
  // A lethal hit (one call in ten counts) brings up the revive screen.
  mission->playerHealthScript->hitPoints = 1;
  for (int i = 0; i < 10 && mission->CurrentMissionState != State::Reviving; ++i) mission->reducePlayerHealth();
  w.frames(2);
  ASSERT_EQ(mission->CurrentMissionState, State::Reviving);
  EXPECT_EQ(text("HUD/Revive/Hint"), game::FirstTimeHints::kRevive.touch);
  EXPECT_EQ(text("HUD/Hint"), "") << "not over the revive screen's frame";
  auto* giveUp = w.get<engine::Button>("HUD/Revive/GiveUpButton");
  ASSERT_NE(giveUp, nullptr);
  EXPECT_TRUE(giveUp->press());
  w.seconds(5);
  ASSERT_EQ(mission->CurrentMissionState, State::MissionFailed);
  ASSERT_NE(w.find("HUD/Fail"), nullptr) << "the failure screen is up";
  EXPECT_EQ(text("HUD/Hint"), "");
  EXPECT_EQ(text("HUD/Revive/Hint"), "");
}
