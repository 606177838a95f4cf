// The host bridge with the Java host in the process, as on a phone: the game's calls reach the
// activity through JNI and the activity's answers come back as named messages.
#ifdef OUTPOST_HAS_JNI
#include "support/TestJvm.h"
#include "support/World.h"

#include "game/core/AndroidTool.h"
#include "game/core/CallAndroidUtil.h"
#include "game/core/GG.h"

using namespace testing_support;

namespace {

// A world whose host is the Java one, with the desktop activity current.
struct JvmWorld : World {
  JvmWorld() {
    engine::setHost(testJvmHost());
    setActivity(desktopActivity());
  }
  // Frames until the host's answers have come back and been delivered.
  void deliverHostAnswers(size_t n) {
    ASSERT_TRUE(waitForHostMessages(n)) << "the host called back within 10 s";
    frames(1);
  }
};

}  // namespace

TEST(AndroidToolOnJvm, ARewardedVideoForDeLock1RunsItsCallbackWhenTheHostAnswers) {
  JvmWorld w;
  ASSERT_TRUE(w.load("objects: []\n"));
  game::AndroidTool& tool = game::AndroidTool::single();
  EXPECT_TRUE(tool.jc && tool.jo);
  int runs = 0;
  const int asked = timesAsked("GameVideo1(1)");
  tool.CallAdEvent(game::AndroidToolEnum::DeLock1, game::makeAdCallBack([&] { ++runs; }));
  EXPECT_EQ(timesAsked("GameVideo1(1)"), asked + 1);
  EXPECT_EQ(runs, 0) << "only when the host answers";
  w.deliverHostAnswers(1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(w.log.errors(), 0);
}

TEST(AndroidToolOnJvm, JunkFromTheHostIsOneErrorLine) {
  JvmWorld w;
  ASSERT_TRUE(w.load("objects: []\n"));
  game::AndroidTool::single();
  game::CallAndroidUtil::GetInstance().CallAndroid("GameVideo1", {std::string("not a number")});
  w.deliverHostAnswers(1);
  EXPECT_EQ(w.log.errors(), 1);
  EXPECT_TRUE(w.log.has("AndroidTool.AdSuccessCallBack: 此委托没有数据not a number"));
  w.frames(2);
  EXPECT_EQ(w.log.errors(), 1);
}

TEST(AndroidToolOnJvm, AHostWithoutTheMethodStopsTheCallerAndLeavesNothingPending) {
  JvmWorld w;
  ASSERT_TRUE(w.load("objects:\n  - {name: G, components: [{type: GG}]}\n"));
  const int asked = timesAsked("chaping()");
  w.get<game::GG>("G")->object().sendMessage("gg");
  EXPECT_EQ(timesAsked("chaping()"), asked + 1);
  EXPECT_TRUE(w.log.has("111"));

  w.log.clear();
  setActivity(newProbe());  // an activity without "chaping"
  w.get<game::GG>("G")->object().sendMessage("gg");
  EXPECT_FALSE(w.log.has("111")) << "the caller's remaining step did not run";
  EXPECT_EQ(w.log.errors(), 1);
  EXPECT_TRUE(w.log.has("GG.gg: the host activity has no method chaping()"));
  EXPECT_FALSE(testEnv().ExceptionCheck());
  setActivity(desktopActivity());
}

#endif
