// The player's health through the mission controller: the throttled damage step, the lethal step
// that offers the revive or fails, the revive screen's polling and the countdown screens.
#include "MissionFixture.h"

#include "game/mission/GameOverScript.h"
#include "game/mission/Gamplay.h"

using namespace testing_support;
using State = game::MissionManager::MissionState;
using CanRevive = game::MissionManager::CanRevive;
using Villain = game::MissionManager::Villain;

// Each acting call takes 100 hit points, so the nine at calls 1, 11 and so on to 81 bring the
// player from 1000 down to 100. The next one to act, call 91, finds too little left to subtract
// and decides between the revive offer and failure instead.
TEST(PlayerHealth, OnlyEveryTenthShotActsAndTheLethalStepDealsNoDamage) {
  for (CanRevive policy : {CanRevive::Enabled, CanRevive::Disabled}) {
    const bool revive = policy == CanRevive::Enabled;
    SCOPED_TRACE(revive ? "revive enabled" : "revive disabled");
    MissionWorld m([&](MissionWorld& m) { m.mission().PlayerRevival = policy; });
    m.play();
    std::vector<int> acted;
    for (int call = 1; call <= 90; ++call) {
      const float before = m.player().hitPoints;
      m.mission().reducePlayerHealth();
      if (m.player().hitPoints != before) acted.push_back(call);
    }
    EXPECT_EQ(acted, (std::vector<int>{1, 11, 21, 31, 41, 51, 61, 71, 81}));
    EXPECT_EQ(m.player().hitPoints, 100);
    EXPECT_EQ(m.state(), State::Playing);
    m.mission().reducePlayerHealth();  // the 91st: lethal at 100 hit points
    EXPECT_EQ(m.player().hitPoints, 100);
    EXPECT_EQ(m.state(), revive ? State::Reviving : State::MissionFailed);
    EXPECT_EQ(m.mission().isPlayerAlive, revive);
    // The nine damage steps log one line each; the lethal step adds a tenth only when it ends in
    // failure.
    EXPECT_EQ(m.w.log.count("REDUCE PLAYER HEALTH"), revive ? 9 : 10);
    m.w.frames(2);
    if (revive) {
      EXPECT_TRUE(m.on("HUD/Revive"));
      EXPECT_EQ(m.trace({"host: chaping()", "关闭"}).size(), 3u);  // after the entry call's pair
      // Ten more calls are one full round of the throttle, so just one of them acts. The hit
      // points are still 100, so it decides again instead of dealing damage.
      for (int call = 92; call <= 101; ++call) m.mission().reducePlayerHealth();
      m.w.frames(2);
      EXPECT_EQ(m.w.log.count("关闭"), 2) << "the 101st call repeats the offer";
    } else {
      const int counter = m.mission().healthDecrementCounter;
      // The counter runs in rounds of ten, so 25 calls would leave it five off if they still
      // counted; 20 or 30 could bring it back to the same value and prove nothing.
      for (int i = 0; i < 25; ++i) m.mission().reducePlayerHealth();
      EXPECT_EQ(m.mission().healthDecrementCounter, counter) << "after death nothing counts";
    }
  }
}

// The step takes 100 but subtracts only above 101: 102 becomes 2, while 101 stays as it is and
// brings the offer. Each value gets a new world because the first call of a fresh mission is one
// that acts.
TEST(PlayerHealth, AboveTheDamagePlusOneTheStepDamagesAtOrBelowItDecides) {
  for (float hp : {102.0f, 101.0f}) {
    MissionWorld m;
    m.play();
    m.player().hitPoints = hp;
    m.mission().reducePlayerHealth();
    EXPECT_EQ(m.player().hitPoints, hp == 102 ? 2.0f : 101.0f) << hp;
    EXPECT_EQ(m.state(), hp == 102 ? State::Playing : State::Reviving) << hp;
  }
}

// The mission polls the stored RewardedVideoStatus while the offer is up. The values 2, 3, 4 and 9
// change only the message, 9 falling in with 4, and the state stays Reviving; 1 revives.
TEST(PlayerHealth, TheReviveScreenWaitsForAWatchedVideoAndRevivesWith500AtTheRightPlace) {
  struct Case {
    int kills;
    glm::vec3 place;  // respawn while soldiers remain, else the villain fight
  };
  for (const Case& c : {Case{2, {0, 0, -10}}, Case{5, {50, 0, 50}}}) {
    SCOPED_TRACE(c.kills);
    MissionWorld m([](MissionWorld& m) {
      m.mission().hasVillain = Villain::Yes;
      m.mission().isActionCam = false;
    });
    m.play();
    for (int i = 1; i <= c.kills; ++i) m.kill(i);
    m.player().hitPoints = 100;
    m.mission().reducePlayerHealth();
    m.w.frames(2);
    ASSERT_TRUE(m.on("HUD/Revive"));
    // A reference to the label's own string, so each check below reads what the screen shows at
    // that moment.
    auto& text = m.obj("HUD/Revive/Message").getComponent<engine::Text>()->text;
    EXPECT_EQ(text, "You Are Dying. Watch Video To Gain An Extra Life.");
    for (auto [status, message] : {std::pair{2, "Video Skipped! Watch Full Video."},
                                   std::pair{3, "Unable To Play! Try Again."}, std::pair{4, "Failed To Load! Try Again."},
                                   std::pair{9, "Failed To Load! Try Again."}}) {
      m.w.prefs().setInt("RewardedVideoStatus", status);
      m.w.frames(1);
      EXPECT_EQ(text, message) << status;
      EXPECT_EQ(m.state(), State::Reviving);
    }
    m.w.prefs().setInt("RewardedVideoStatus", 1);
    m.w.frames(2);
    EXPECT_TRUE(m.w.log.has("Player Revived!"));
    EXPECT_EQ(m.player().hitPoints, 500);
    EXPECT_EQ(m.state(), State::Playing);
    // The used status is cleared, so it is not still 1 when another offer starts polling.
    EXPECT_EQ(m.w.prefs().getInt("RewardedVideoStatus"), 0);
    EXPECT_EQ(m.obj("FPSController/Player").transform.localPosition(), c.place);
    EXPECT_FALSE(m.on("HUD/Revive"));
    EXPECT_TRUE(m.on("HUD/GamePlay"));
    EXPECT_TRUE(m.mission().isPlayerAlive);
  }
}

// The countdown writes the flag as a stored preference and the panels read it. w.find passes over
// switched-off objects, so it tells which panel is showing.
TEST(PlayerHealth, TheCountdownFlagsGameOverAndThePanelsFollowTheFlag) {
  World w;
  const char* scene = R"(
objects:
  - name: Clock
    components: [{type: Gamplay, timetxt: Label}]
  - name: Label
    components: [{type: Text}]
  - name: Panels
    components: [{type: GameOverScript, gameOverPanel: Over, levelCompletePanel: Done}]
  - {name: Over, active: false}
  - {name: Done, active: false}
)";
  ASSERT_TRUE(w.load(scene));
  w.frames(1);
  EXPECT_TRUE(w.find("Done"));
  EXPECT_FALSE(w.find("Over"));
  w.seconds(58.5);
  EXPECT_EQ(w.prefs().getInt("isGameOver"), 0);
  w.seconds(1);
  EXPECT_EQ(w.prefs().getInt("isGameOver"), 1);
  w.seconds(2);
  EXPECT_EQ(w.get<engine::Text>("Label")->text.front(), '-') << "the countdown runs on below zero";

  // The preference outlives the scene, so this load starts with the flag at 1 and the panels come
  // out the other way round.
  ASSERT_TRUE(w.load(scene, "Again"));
  w.frames(1);
  EXPECT_TRUE(w.find("Over"));
  EXPECT_FALSE(w.find("Done"));
}

// A call acts when it finds the counter at 0. Preset to 9, the first call only wraps it, the
// second acts, and the next to act is ten later, call 12.
TEST(PlayerHealth, TheThrottleCounterAndTheLifeFlagAreFieldsAScenePresets) {
  struct Case {
    const char* fields;      // added to the controller in the fixture
    std::vector<int> acted;  // which of the first twelve calls deal damage
  };
  for (const Case& c : {Case{"healthDecrementCounter: 9", {2, 12}}, Case{"healthDecrementCounter: 0", {1, 11}},
                        Case{"isPlayerAlive: false", {}}}) {
    SCOPED_TRACE(c.fields);
    World w;
    std::string scene = readFixture("mission/scenes/MissionFixture.yaml");
    // The anchor has to match a line of the fixture exactly, indentation included. The new field
    // goes in right behind it with the same eight spaces, which makes it a field of the same
    // component.
    const std::string anchor = "        isMission1: false\n";
    scene.insert(scene.find(anchor) + anchor.size(), std::string("        ") + c.fields + "\n");
    ASSERT_TRUE(w.load(scene, "MissionFixture"));
    w.seconds(6.1);
    auto* mission = w.get<game::MissionManager>("Mission");
    auto* player = w.get<kits::fps::FPSPlayer>("FPSController/Player");
    std::vector<int> acted;
    for (int call = 1; call <= 12; ++call) {
      const float before = player->hitPoints;
      mission->reducePlayerHealth();
      if (player->hitPoints != before) acted.push_back(call);
    }
    EXPECT_EQ(acted, c.acted);
  }
}
