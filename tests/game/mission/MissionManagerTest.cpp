// The mission controller on the mission fixture: the entry cut-scene, pause, kills with the
// action camera, the villain encounter, success, failure and leaving, with the host calls and
// their log lines in the order the player would meet them.
#include "MissionFixture.h"

#include "engine/scene/SceneManager.h"
#include "game/enemies/SmoothFollowCS.h"
#include "game/mission/GamePlayEnabler.h"
#include "kits/waypoints/PathMover.h"

#include <cmath>

using namespace testing_support;
using State = game::MissionManager::MissionState;
using Villain = game::MissionManager::Villain;

TEST(MissionFlow, TheEntryCutSceneEndsAfterTheEnablersDelayAndTheFirstMissionKeepsItsPlayer) {
  for (bool mission1 : {false, true}) {
    SCOPED_TRACE(mission1 ? "first mission" : "other mission");
    MissionWorld m([&](MissionWorld& m) { m.mission().isMission1 = mission1; },
                   [](World& w) { w.prefs().setInt("RewardedVideoStatus", 1); });
    // Checked before any frame has run: the preference set to 1 ahead of the load is already
    // cleared once the scene exists.
    EXPECT_EQ(m.w.prefs().getInt("RewardedVideoStatus"), 0) << "a status from before the mission never counts";
    m.w.frames(2);
    EXPECT_EQ(m.state(), State::EntryScene);
    EXPECT_TRUE(m.on("EntryCamera"));
    EXPECT_FALSE(m.on("HUD"));
    EXPECT_FALSE(m.on("Radar"));
    // During the cut-scene the player rig is on in the first mission and off in the others.
    EXPECT_EQ(m.on("FPSController"), mission1);
    // Two frames plus 5.8 s is about 5.83 s, just short of the 6 s delay; the next 0.3 s passes
    // it.
    m.w.seconds(5.8);
    EXPECT_EQ(m.state(), State::EntryScene);
    m.w.seconds(0.3);
    EXPECT_EQ(m.state(), State::Playing);
    EXPECT_FALSE(m.on("EntryCamera"));
    EXPECT_TRUE(m.on("HUD/GamePlay"));
    EXPECT_TRUE(m.on("Radar"));
    EXPECT_TRUE(m.on("FPSController"));
    // One host call followed by its line, so play was entered exactly once.
    EXPECT_EQ(m.trace(kFlowLines), (std::vector<std::string>{"host: chaping()", "进入"}));
  }
}

TEST(MissionFlow, WithoutGamePlayEnablerTheMissionStaysInTheCutSceneAndEscapeDoesNothing) {
  // Disabled before the first frame, so its countdown does not run. Nothing else ends the
  // cut-scene, even after 10 s, well past the usual 6.
  MissionWorld m([](MissionWorld& m) { m.w.get<game::GamePlayEnabler>("Mission")->setEnabled(false); });
  m.w.seconds(10);
  m.escape();
  EXPECT_EQ(m.state(), State::EntryScene);
  EXPECT_FALSE(m.on("HUD"));
  EXPECT_TRUE(m.trace(kFlowLines).empty());
}

TEST(MissionFlow, EscapePausesAndResumesOnlyWhilePlayingOrPaused) {
  MissionWorld m;
  m.play();
  // The trace below starts here, which leaves out the lines from entering play.
  const size_t mark = m.w.log.lines.size();
  m.escape();
  EXPECT_EQ(m.state(), State::Paused);
  EXPECT_TRUE(m.on("HUD/Pause"));
  EXPECT_FALSE(m.on("HUD/GamePlay"));
  EXPECT_FALSE(m.on("Radar"));
  m.escape();
  EXPECT_EQ(m.state(), State::Playing);
  EXPECT_FALSE(m.on("HUD/Pause"));
  EXPECT_TRUE(m.on("HUD/GamePlay"));
  EXPECT_TRUE(m.on("Radar"));
  // Pausing logs, calls the host, then logs its state line. Resuming logs one line and makes no
  // host call.
  EXPECT_EQ(m.trace(kFlowLines, mark),
            (std::vector<std::string>{"Game Paused", "host: chaping()", "暂停", "Game Resumed"}));

  // These states are set by hand, as Escape looks at the current state alone; the two counts below
  // stay at 1 after three more presses.
  for (State s : {State::Reviving, State::MissionFailed, State::MissionCompleted}) {
    m.mission().CurrentMissionState = s;
    m.escape();
    EXPECT_EQ(m.state(), s);
  }
  EXPECT_EQ(m.w.log.count("Game Paused"), 1);
  EXPECT_EQ(m.w.log.count("Game Resumed"), 1);
}

TEST(MissionFlow, TheLastOfFiveDeathsCompletesAtOnceAndPlaysTheActionCameraInSlowMotion) {
  MissionWorld m;
  m.play();
  engine::SceneObject& cam = m.obj("FPSController/ActionCamera");
  // Read while the camera still hangs under the player, to compare with its place after it is
  // detached.
  const glm::vec3 camWorld = cam.transform.position();
  for (int i = 1; i <= 4; ++i) m.kill(i);
  EXPECT_EQ(m.state(), State::Playing);
  EXPECT_EQ(m.mission().totalEnemies, 1);
  const size_t mark = m.w.log.lines.size();
  m.kill(5);
  // No frame has run since the fifth kill: the state and the preference change inside the death
  // call, while the camera and the completion screen come later.
  EXPECT_EQ(m.state(), State::MissionCompleted);
  EXPECT_EQ(m.w.prefs().getInt("Is_Level2_Locked"), 1);
  const engine::Time& t = m.w.eng.time;
  const double killed = t.time, killedReal = t.unscaledTime;

  ASSERT_TRUE(m.until([&] { return cam.activeInHierarchy(); }));
  // The shot waits 0.15 s of game time after the kill; the tolerance of 0.02 allows for a frame of
  // about 0.017 s.
  EXPECT_NEAR(t.time - killed, 0.15, 0.02);
  EXPECT_FLOAT_EQ(t.timeScale, 0.05f);
  EXPECT_EQ(cam.parent(), nullptr) << "the shot is detached from the player";
  EXPECT_NEAR(glm::distance(cam.transform.position(), camWorld), 0, 1e-4);
  // Game time as the last frame saw it (after a frame, time has moved on by the scale it left).
  auto frameTime = [&] { return t.time - m.w.eng.frameTime() * t.timeScale; };
  // Both clocks are noted as the shot appears. The checks on the 2 s and 3 s delays use game time,
  // and the last one compares real time.
  const double shown = frameTime(), shownReal = t.unscaledTime;
  m.w.frames(1);
  EXPECT_FALSE(m.on("FPSController"));
  EXPECT_FALSE(m.on("HUD"));

  // The ramp: steps of 0.05 up to 0.9, where it stays; the player returns 2 s of game time in.
  float last = t.timeScale;
  // Keeps the 2 s check to the first frame on which the player is back.
  bool playerBack = false;
  ASSERT_TRUE(m.until([&] {
    if (!cam.activeInHierarchy()) return true;
    // From one frame to the next the scale either holds or rises by exactly one step. A skipped
    // step or a drop while the camera is on would fail here.
    EXPECT_TRUE(t.timeScale == last || std::abs(t.timeScale - last - 0.05f) < 1e-5f) << t.timeScale;
    EXPECT_LE(t.timeScale, 0.9f + 1e-5f);
    last = t.timeScale;
    if (!playerBack && m.on("FPSController")) {
      playerBack = true;
      EXPECT_NEAR(frameTime() - shown, 2.0, 0.02);
    }
    return false;
  }));
  EXPECT_TRUE(playerBack);
  EXPECT_NEAR(last, 0.9f, 1e-5f);
  // The camera switches off 3 s of game time after it appeared, one second after the player
  // returned.
  EXPECT_NEAR(frameTime() - shown, 3.0, 0.02);
  EXPECT_GT(t.unscaledTime - shownReal, 3.5) << "slow motion stretches the delays in real time";
  EXPECT_FLOAT_EQ(t.timeScale, 1.0f);
  EXPECT_TRUE(m.on("HUD"));

  // The completion screen came completionDelay (2 s) of game time after the kill, later in real time.
  EXPECT_TRUE(m.on("HUD/Complete"));
  EXPECT_GT(t.unscaledTime - killedReal, 2.5);
  // The first line is logged at the kill; the host call and the state line come with the
  // completion screen.
  EXPECT_EQ(m.trace(kFlowLines, mark), (std::vector<std::string>{"Mission Completed", "host: chaping()", "成功"}));
}

TEST(MissionFlow, ASixthDeathCompletesTheMissionAgain) {
  MissionWorld m;
  m.play();
  for (int i = 1; i <= 5; ++i) m.kill(i);
  // Waits until the first completion has run to its end, so the second is not mixed up with it.
  ASSERT_TRUE(m.until([&] { return m.w.log.count("成功") == 1; }));
  // Cleared so that the value 1 below can only come from the second completion.
  m.w.prefs().setInt("Is_Level2_Locked", 0);
  m.kill(6);
  // The count goes from 0 to -1 and the mission still completes, so completion does not depend on
  // the count being exactly zero.
  EXPECT_EQ(m.mission().totalEnemies, -1);
  EXPECT_EQ(m.w.log.count("Mission Completed"), 2);
  EXPECT_EQ(m.w.prefs().getInt("Is_Level2_Locked"), 1);
  ASSERT_TRUE(m.until([&] { return m.w.log.count("成功") == 2; }));
}

TEST(MissionFlow, ALaterDeathCompletingAgainPaysTheRewardOnceEvenAfterTheNextStart) {
  // The extra death before the completion screen shows, and after it has paid.
  for (double laterDeathAt : {0.5, 3.0}) {
    SCOPED_TRACE(laterDeathAt);
    World w;
    w.prefs().setInt("TOTAL_CASH", 300);
    ASSERT_TRUE(w.load(R"(
objects:
  - {name: Player, components: [{type: FPSPlayer}]}
  - name: Mission
    components: [{type: MissionManager, totalEnemies: 1, isActionCam: false, missionCompleteObjects: Complete,
                  fps_player: Player}]
  - name: Complete
    active: false
    components: [{type: Text}, {type: RewardCashDisplay, mText: Complete, playerHealthScript: Player}]
)"));
    // Gives the scene a frame to start before the first death.
    w.frames(1);
    auto* mission = w.get<game::MissionManager>("Mission");
    mission->onEnemyDeath();
    w.seconds(laterDeathAt);
    // The count was already 0 after the first death, so this one takes it to -1 and completes the
    // mission again.
    mission->onEnemyDeath();
    w.seconds(3);
    EXPECT_EQ(w.log.count("Mission Completed"), 2);
    // A scene with PrefsInitializer plays the part of the next start, where a reward still waiting
    // would be added. A double payment would give 40,300 instead of 20,300.
    ASSERT_TRUE(w.load("objects:\n  - {name: P, components: [{type: PrefsInitializer}]}\n", "NextStart"));
    EXPECT_EQ(w.prefs().getInt("TOTAL_CASH"), 300 + 20000) << "full health pays 20,000, once";
  }
}

TEST(MissionFlow, InAVillainMissionTheLastDeathShowsTheGoalAndTheVillainsDeathCompletes) {
  MissionWorld m([](MissionWorld& m) {
    m.mission().hasVillain = Villain::Yes;
    // Without the action camera the clock is not slowed, and the goal can be checked straight
    // after the kills.
    m.mission().isActionCam = false;
  });
  m.play();
  for (int i = 1; i <= 5; ++i) m.kill(i);
  m.w.frames(2);
  // With a villain the fifth death does not complete the mission: play goes on and the goal
  // appears instead.
  EXPECT_EQ(m.state(), State::Playing);
  EXPECT_TRUE(m.on("Destination"));
  EXPECT_FALSE(m.on("FPSController/ActionCamera"));
  EXPECT_FALSE(m.w.log.has("Mission Completed"));

  // Moving the player here stands for walking to the goal, which then switches itself off and
  // starts the villain's cut-scene.
  m.obj("FPSController/Player").transform.setPosition({57, 0, 59});  // 3.2 from the goal
  m.w.frames(2);
  EXPECT_FALSE(m.on("Destination"));
  EXPECT_TRUE(m.on("Villain"));
  EXPECT_TRUE(m.on("VillainEntryCamera"));
  EXPECT_FALSE(m.on("HUD"));
  EXPECT_FALSE(m.on("FPSController"));
  // Just past the cut-scene, after which the HUD and the player rig return.
  m.w.seconds(4.1);
  EXPECT_FALSE(m.on("VillainEntryCamera"));
  EXPECT_TRUE(m.on("HUD"));
  EXPECT_TRUE(m.on("FPSController"));
  // The player was moved to (57, 0, 59), so this position shows that the encounter places the
  // player anew.
  EXPECT_EQ(m.obj("FPSController/Player").transform.localPosition(), glm::vec3(50, 0, 50));

  m.obj("Villain").getComponent<engine::Button>()->press();  // the villain dies
  EXPECT_EQ(m.state(), State::MissionCompleted);
  // Just past the completion delay of 2 s, which runs at normal speed here.
  m.w.seconds(2.1);
  EXPECT_TRUE(m.on("HUD/Complete"));
  EXPECT_EQ(m.w.log.count("Mission Completed"), 1);
}

TEST(MissionFlow, PausingEndsTheActionCameraAndTheVillainCutSceneAtOnce) {
  // The action camera stays enabled, so the last soldier's death plays the shot in a villain
  // mission too. The state remains Playing, which is what lets Escape pause.
  MissionWorld m([](MissionWorld& m) { m.mission().hasVillain = Villain::Yes; });
  m.play();
  engine::SceneObject& cam = m.obj("FPSController/ActionCamera");
  for (int i = 1; i <= 5; ++i) m.kill(i);
  ASSERT_TRUE(m.until([&] { return cam.activeInHierarchy(); }));
  // By now the shot has switched off the player rig and the HUD, so finding them on after the
  // pause means that pausing brought them back.
  m.w.frames(2);
  m.escape();
  EXPECT_FALSE(cam.activeInHierarchy());
  // The scale returns to 1 although the game is paused; the shot's slow motion must not outlast
  // it.
  EXPECT_FLOAT_EQ(m.w.eng.time.timeScale, 1.0f);
  EXPECT_TRUE(m.on("FPSController"));
  EXPECT_TRUE(m.on("HUD"));
  m.escape();

  // Starts the encounter directly, without a walk to the goal.
  m.mission().enableVillainFightObjects();
  m.w.frames(2);
  EXPECT_TRUE(m.on("VillainEntryCamera"));
  m.escape();
  EXPECT_EQ(m.state(), State::Paused);
  EXPECT_FALSE(m.on("VillainEntryCamera"));
  EXPECT_TRUE(m.on("FPSController"));
  // Cutting the scene short still puts the player at the place for the fight, as if it had run to
  // its end.
  EXPECT_EQ(m.obj("FPSController/Player").transform.localPosition(), glm::vec3(50, 0, 50));
}

TEST(MissionFlow, TheFirstMissionsMoversPauseWithTheGameAndResumeOneCallLater) {
  MissionWorld m([](MissionWorld& m) { m.mission().isMission1 = true; });
  auto* rider = m.obj("PlayerPath").getComponent<kits::waypoints::PathMover>();
  auto* heli = m.obj("Heli").getComponent<kits::waypoints::PathMover>();
  m.play();
  EXPECT_FALSE(rider->isPaused());
  m.escape();
  EXPECT_TRUE(rider->isPaused());
  EXPECT_TRUE(heli->isPaused());
  // Ten frames are run against this position, so a mover that merely reported itself paused would
  // be caught.
  const glm::vec3 held = m.obj("Heli").transform.position();
  m.w.frames(10);
  EXPECT_EQ(m.obj("Heli").transform.position(), held);
  // Called directly because escape() runs frames, which would hide that the movers are still
  // paused when onResume returns and start again on the next frame.
  m.mission().onResume();
  EXPECT_TRUE(heli->isPaused());
  m.w.frames(1);
  EXPECT_FALSE(rider->isPaused());
  EXPECT_FALSE(heli->isPaused());
}

TEST(MissionFlow, DeathShowsTheDeathCameraThenTheFailScreenFourSecondsLaterAndTheMenuControlLeaves) {
  MissionWorld m;
  m.play();
  const size_t mark = m.w.log.lines.size();
  m.mission().onDeath();
  EXPECT_EQ(m.state(), State::MissionFailed);
  EXPECT_FALSE(m.mission().isPlayerAlive);
  EXPECT_FALSE(m.on("HUD"));
  // Time for the player rig to go off. The death camera is no longer its child, so it stays on.
  m.w.seconds(0.3);
  EXPECT_FALSE(m.on("FPSController"));
  EXPECT_TRUE(m.w.find("DeathCamera")) << "detached, it stays on where the player died";
  // 0.3 s and 3.5 s make 3.8 s, still short of the 4 s delay; the next 0.3 s brings it to 4.1 s.
  m.w.seconds(3.5);
  EXPECT_FALSE(m.on("HUD/Fail"));
  m.w.seconds(0.3);
  EXPECT_TRUE(m.on("HUD/Fail"));
  // The HUD went off at death and has to come back, since the fail screen is its child.
  EXPECT_TRUE(m.on("HUD"));

  const float hp = m.player().hitPoints;
  // These 30 calls also add no line to the trace below: its single health line stands before
  // "Mission Failed" and comes from the death itself.
  for (int i = 0; i < 30; ++i) m.mission().reducePlayerHealth();
  EXPECT_EQ(m.player().hitPoints, hp) << "shots after death are ignored";

  m.obj("HUD/Fail/Menu").getComponent<engine::Button>()->press();
  m.w.frames(1);
  EXPECT_EQ(m.w.eng.scenes().currentName(), "2_Menu");
  // Two host calls, each followed by its own line: one with the fail screen, one on leaving for
  // the menu.
  EXPECT_EQ(m.trace(kFlowLines, mark), (std::vector<std::string>{"REDUCE PLAYER HEALTH", "Mission Failed",
                                                                  "host: chaping()", "失败", "host: chaping()", "菜单"}));
}

TEST(MissionFlow, AFailingHostEndsTheCallingOperationAtTheCall) {
  {
    SCOPED_TRACE("end of the entry cut-scene");
    // The failing host is put in after the load but before the first frame, so the first call it
    // meets is the one at the end of the cut-scene.
    MissionWorld m([](MissionWorld&) { engine::setHost(engine::makeFailingHost()); });
    m.play();
    EXPECT_TRUE(m.on("HUD/GamePlay"));
    EXPECT_TRUE(m.on("FPSController"));
    // The groups are switched before the call and the line is logged after it, so the groups are
    // right and just the line is absent.
    EXPECT_FALSE(m.w.log.has("进入"));
    EXPECT_EQ(m.w.log.errors(), 1);
  }
  {
    SCOPED_TRACE("pause: the groups after the pause screen stay as they were");
    MissionWorld m;
    m.play();
    engine::setHost(engine::makeFailingHost());
    m.escape();
    EXPECT_EQ(m.state(), State::Paused);
    EXPECT_TRUE(m.on("HUD/Pause"));
    // In a normal pause the radar goes off. It is still on here because its switch comes after the
    // call that failed.
    EXPECT_TRUE(m.on("Radar"));
    EXPECT_FALSE(m.w.log.has("暂停"));
  }
  {
    SCOPED_TRACE("leaving: the scene load was asked for before the call");
    MissionWorld m;
    m.play();
    engine::setHost(engine::makeFailingHost());
    m.obj("Mission").sendMessage("loadScene", std::string("2_Menu"));
    m.w.frames(1);
    // The scene changes although the call failed, as the request was already made; what is lost is
    // the log line.
    EXPECT_EQ(m.w.eng.scenes().currentName(), "2_Menu");
    EXPECT_FALSE(m.w.log.has("菜单"));
  }
  {
    SCOPED_TRACE("leaving for a scene the build lacks: the failed load ends it before the call");
    MissionWorld m;
    m.play();
    const size_t mark = m.w.log.lines.size();
    // The host works in this case, so the empty trace shows that the call was not reached: the
    // load error ended loadScene first, and play goes on.
    m.obj("Mission").sendMessage("loadScene", std::string("9_Nowhere"));
    m.w.frames(1);
    EXPECT_EQ(m.state(), State::Playing);
    EXPECT_EQ(m.trace(kFlowLines, mark), std::vector<std::string>{});
    EXPECT_TRUE(m.w.log.hasSubstring("cannot load scene '9_Nowhere'"));
    EXPECT_EQ(m.w.log.errors(), 1);
  }
}

TEST(MissionFlow, TheHealthDisplayShowsTruncatedTenthsAndTheBarFraction) {
  struct Case {
    float hitPoints;
    const char* label;
    float fill;
  };
  MissionWorld m;
  m.play();
  // Full health is 1000, and the label is a tenth of the points with the fraction cut off: 555
  // gives 55 while the bar shows 0.555. At 5 the label says 0 but the bar keeps 0.005. At -5
  // cutting towards zero gives 0, where rounding down would give -1, and the bar stops at 0.
  for (const Case& c : {Case{1000, "100 %", 1}, Case{555, "55 %", 0.555f}, Case{5, "0 %", 0.005f},
                        Case{-5, "0 %", 0}}) {
    m.player().hitPoints = c.hitPoints;
    // The display follows the points when a frame runs, not when they are set.
    m.w.frames(1);
    EXPECT_EQ(m.obj("HUD/GamePlay/HealthText").getComponent<engine::Text>()->text, c.label) << c.hitPoints;
    EXPECT_NEAR(m.obj("HUD/GamePlay/HealthBar").getComponent<engine::Image>()->fillAmount, c.fill, 1e-6)
        << c.hitPoints;
  }
}

TEST(MissionFlow, AControllerWithoutItsSceneReferencesSaysSoOnceAndKeepsRunning) {
  World w;
  ASSERT_TRUE(w.load("objects: [{name: Mission, components: [{type: MissionManager, totalEnemies: 1}]}]"));
  w.frames(2);
  auto* m = w.get<game::MissionManager>("Mission");
  // These four calls reach for objects the scene does not have. The 5 s that follow outlast both
  // the completion delay of 2 s and the fail delay of 4 s, so the delayed steps run without them
  // too.
  m->disableEntrySceneObjects();
  m->reducePlayerHealth();
  m->onEnemyDeath();
  m->onDeath();
  w.seconds(5);
  // The death came after the completion and sets the state last.
  EXPECT_EQ(m->CurrentMissionState, State::MissionFailed);
  // All the absent references are gathered in one line, and it is logged once however often they
  // are needed.
  EXPECT_EQ(w.log.count("MissionManager on 'Mission': not set in the scene: gamePlayObjects, pauseObjects, "
                        "missionFailObjects, missionCompleteObjects, revivingObjects, radar, mainCanvas, fps_player "
                        "(with the kit's player component), playerHealthForeGround (with an image), "
                        "healthPercentageTextView"),
            1);
  EXPECT_EQ(w.log.errors(), 0);
}

TEST(MissionFlow, TheActionCameraFollowsTheLastLiveSoldierRefreshedFromTheThirdDeathOn) {
  // Soldiers on both sides of the controller in the scene: the search sees the whole scene.
  World w;
  // Each soldier gets a child Aim as its camera target, so the checks can tell whose target the
  // camera holds.
  auto soldier = [](int i) {
    const std::string n = "E" + std::to_string(i);
    return "  - name: " + n + "\n    components: [{type: Enemy, managerScript: Mission, actionCamTarget: " + n +
           "/Aim}]\n    children: [{name: Aim}]\n";
  };
  ASSERT_TRUE(w.load("objects:\n" + soldier(1) + soldier(2) +
                     "  - name: Mission\n    components: [{type: MissionManager, totalEnemies: 5, isActionCam: false,"
                     " actionCamera: Cam}]\n"
                     "  - name: Cam\n    active: false\n    components: [{type: SmoothFollowCS}]\n" +
                     soldier(3) + soldier(4) + soldier(5)));
  auto* mission = w.get<game::MissionManager>("Mission");
  // Looked up in the full object list because the camera is switched off.
  engine::SceneObject* cam = nullptr;
  for (auto& o : w.eng.objects())
    if (o->name == "Cam") cam = o.get();
  auto target = [&] { return cam->getComponent<game::SmoothFollowCS>()->target.get(); };
  // Checked before any frame: the soldiers are collected and the target chosen while the scene
  // loads, including the three listed after the controller.
  EXPECT_EQ(mission->enemies.size(), 5u);
  EXPECT_EQ(target(), w.find("E5/Aim"));
  w.frames(1);
  w.find("E5")->sendMessage("onHit");
  w.find("E4")->sendMessage("onHit");
  // Two deaths leave three soldiers, so the camera still holds the target of E5, which is already
  // dead.
  EXPECT_EQ(target(), w.find("E5/Aim")) << "not refreshed while more than two remain";
  w.find("E3")->sendMessage("onHit");
  EXPECT_EQ(mission->totalEnemies, 2);
  // The third death leaves E1 and E2, and the last live one in scene order is E2.
  EXPECT_EQ(target(), w.find("E2/Aim"));
  w.find("E2")->sendMessage("onHit");
  w.find("E1")->sendMessage("onHit");
  // E2's death moves the target to E1. After E1's own death no live soldier is left to replace it,
  // so the target stays.
  EXPECT_EQ(target(), w.find("E1/Aim")) << "the last one stays the target";
  EXPECT_EQ(mission->CurrentMissionState, State::MissionCompleted);
}
