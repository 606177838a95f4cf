// The mission controller's host calls with the Java host in the process, as on a phone.
#ifdef OUTPOST_HAS_JNI
#include "support/TestJvm.h"
#include "support/World.h"

#include "game/mission/MissionManager.h"

using namespace testing_support;

namespace {

// The mission starts in Playing, so a pause is accepted without first sitting through the
// cut-scene. The HUD and radar start on and the other groups off, which makes each switch visible.
const char* kMission = R"(
objects:
  - name: Mission
    components:
      - type: MissionManager
        CurrentMissionState: Playing
        gamePlayObjects: HUD
        pauseObjects: Pause
        missionFailObjects: Fail
        missionCompleteObjects: Complete
        revivingObjects: Revive
        radar: Radar
  - {name: HUD}
  - {name: Pause, active: false}
  - {name: Fail, active: false}
  - {name: Complete, active: false}
  - {name: Revive, active: false}
  - {name: Radar}
)";

}  // namespace

TEST(MissionManagerOnJvm, PausingMakesExactlyOneChapingCallThenItsLogLine) {
  World w;
  engine::setHost(testJvmHost());
  setActivity(desktopActivity());
  ASSERT_TRUE(w.load(kMission));
  w.frames(2);
  // Taken as a baseline, so calls made before the pause do not count.
  const int asked = timesAsked("chaping()");
  w.find("Mission")->sendMessage("onPause");
  // Several frames, so that a call repeated while paused would be caught.
  w.frames(3);
  EXPECT_EQ(timesAsked("chaping()"), asked + 1);
  EXPECT_EQ(w.log.count("暂停"), 1);
  EXPECT_EQ(w.log.errors(), 0);
}

TEST(MissionManagerOnJvm, AHostWithoutChapingEndsTheStateChangeAtTheCall) {
  World w;
  engine::setHost(testJvmHost());
  setActivity(newProbe());  // an activity without "chaping"
  ASSERT_TRUE(w.load(kMission));
  w.frames(2);
  w.find("Mission")->sendMessage("onPause");
  w.frames(2);
  EXPECT_FALSE(w.log.has("暂停"));
  EXPECT_EQ(w.log.errors(), 1);
  EXPECT_TRUE(w.log.hasSubstring("the host activity has no method chaping()"));
  // The order of the pause shows here: pause screen on, host call, then the radar and the log
  // line. A failing call leaves the last two undone.
  EXPECT_TRUE(w.find("Pause")) << "the pause screen came up before the call";
  EXPECT_TRUE(w.find("Radar")) << "the groups after the call were not switched";
  // A Java exception left pending would upset later JNI calls.
  EXPECT_FALSE(testEnv().ExceptionCheck());
  // The activity is set apart from the World, so it is put back for the tests that follow.
  setActivity(desktopActivity());
}

#endif
