// Start-up: the first-run step, the splash loader in both modes, the delayed loader, the host
// bridge and the host's way back.
#include "support/World.h"

#include "engine/ui/Ui.h"
#include "game/core/AndroidTool.h"
#include "game/core/GG.h"
#include "game/core/SplashLoader.h"

using testing_support::World;

namespace {
// Drives the start-up components through scenes built from text and checks what they leave in the
// settings store, the widgets, the set of live objects or the log. The loader tests register a
// scene called Next whose only object is InNext, so finding that object means the load has
// finished. Time passes only through w.frames and w.seconds, so each check sits just before or
// just after the moment something is due. The host tests look at the log, since a call to the host
// shows there.
const char* kPrefsScene = "objects:\n  - {name: P, components: [{type: PrefsInitializer}]}\n";
}

// A FIRST_TIME that is missing or 0 counts as a first run; 1 and 2 both count as done, and a
// stored 2 is left as 2 rather than set to 1.
TEST(PrefsInitializer, FirstRunValuesAreWrittenOncePerStore) {
  struct Case {
    int firstTime;          // -1: never written
    bool writesFirstRun;
  };
  for (Case c : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{2, false}}) {
    World w;
    if (c.firstTime >= 0) w.prefs().setInt("FIRST_TIME", c.firstTime);
    // Set to 1 in every case, so that reading 0 afterwards proves the key was cleared and not
    // merely missing.
    w.prefs().setInt("OpenStore", 1);
    w.prefs().setInt("GameSound", 0);  // a player's choice, or missing on a damaged store
    ASSERT_TRUE(w.load(kPrefsScene));
    EXPECT_EQ(w.prefs().getInt("OpenStore", 0), 0) << "cleared at every start";
    // The stored 0 is replaced by 1 on a first run only; on later starts the player's choice of no
    // sound survives.
    EXPECT_EQ(w.prefs().getInt("GameSound", 0), c.writesFirstRun ? 1 : 0) << c.firstTime;
    EXPECT_EQ(w.prefs().getInt("Is_Level1_Locked", 0), c.writesFirstRun ? 1 : 0);
    EXPECT_EQ(w.prefs().getInt("GameMusic", 0), c.writesFirstRun ? 1 : 0);
    EXPECT_EQ(w.prefs().getInt("FIRST_TIME", 0), c.writesFirstRun ? 1 : c.firstTime);
    EXPECT_EQ(w.prefs().getInt("TOTAL_CASH", 0), 0);
    EXPECT_EQ(w.prefs().getInt("CURRENT_WEAPON", 0), 0);
    EXPECT_FALSE(w.prefs().hasKey("M1911"));
  }
}

namespace {
// Builds a splash scene with the given mode and delay. The text and the bar sit under Canvas
// because the loader refers to them by path, and the tests look them up by the same paths.
std::string splashScene(const char* mode, float delay) {
  return std::string(R"(
objects:
  - name: Canvas
    children:
      - {name: Text, components: [{type: Text}]}
      - {name: Bar, components: [{type: Image, fillAmount: 0}]}
  - name: Loader
    components:
      - type: SplashLoader
        loadingType: )") + mode + R"(
        sceneName: Next
        loadingDelay: )" + std::to_string(delay) + R"(
        loadingText: Canvas/Text
        loadingImage: Canvas/Bar
)";
}
}  // namespace

TEST(SplashLoader, RealModeShowsNothingUntilTheDelayThenTheProgressUpTo99) {
  World w;
  ASSERT_TRUE(w.add("objects:\n  - {name: InNext}\n", "Next"));
  ASSERT_TRUE(w.load(splashScene("Real", 2)));
  auto* text = w.get<engine::Text>("Canvas/Text");
  // Just short of the two-second delay, so the text must still be empty.
  w.seconds(1.95);
  EXPECT_EQ(text->text, "");
  EXPECT_TRUE(w.eng.neverSleep);
  std::vector<std::string> shown;
  // The cap of 120 frames makes a load that never finishes fail at the check below instead of
  // looping for ever.
  for (int i = 0; i < 120 && !w.find("InNext"); ++i) {
    w.frames(1);
    // The text belongs to the splash scene and goes away with it, so the object is looked up
    // before the pointer is used.
    if (w.find("Canvas/Text") && !text->text.empty()) shown.push_back(text->text);
  }
  ASSERT_NE(w.find("InNext"), nullptr);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "99") << "a progress of 0.9 reads 99";
  // Compared as numbers, because as strings "9" would sort after "10".
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(std::stoi(shown[i - 1]), std::stoi(shown[i]));
}

TEST(SplashLoader, FakeModeFillsIn200FramesThenLoads1point5SecondsLater) {
  World w;
  ASSERT_TRUE(w.add("objects:\n  - {name: InNext}\n", "Next"));
  ASSERT_TRUE(w.load(splashScene("Fake", 0)));
  auto* text = w.get<engine::Text>("Canvas/Text");
  auto* bar = w.get<engine::Image>("Canvas/Bar");
  // One frame short of the 200 that fill the bar; the next frame must reach exactly 1, not merely
  // come near it.
  w.frames(199);
  EXPECT_LT(bar->fillAmount, 1.0f);
  w.frames(1);
  EXPECT_EQ(bar->fillAmount, 1.0f);
  EXPECT_EQ(text->text, "100%");
  w.frames(1);
  EXPECT_TRUE(w.get<game::SplashLoader>("Loader")->once);
  // Still inside the 1.5 seconds, so the next scene must not be there yet; the 0.2 below takes the
  // wait to 1.6.
  w.seconds(1.4);
  EXPECT_EQ(w.find("InNext"), nullptr);
  w.seconds(0.2 + 0.6);  // the delay, then the background load's frames
  EXPECT_NE(w.find("InNext"), nullptr);
}

TEST(SplashLoader, FakeModeWithAnInactiveTextNeverMovesNorLoads) {
  World w;
  ASSERT_TRUE(w.add("objects:\n  - {name: InNext}\n", "Next"));
  ASSERT_TRUE(w.load(splashScene("Fake", 0)));
  w.find("Canvas/Text")->setActive(false);
  w.seconds(10);
  EXPECT_EQ(w.get<engine::Image>("Canvas/Bar")->fillAmount, 0.0f);
  // The loader is still found, so the splash scene was not replaced in those 10 seconds.
  EXPECT_NE(w.find("Loader"), nullptr);
}

TEST(SceneLoad, DefaultDelayLoadsAtTheFirstOpportunityAtOnceOrInTheBackground) {
  for (bool async : {false, true}) {
    World w;
    ASSERT_TRUE(w.add("objects:\n  - {name: InNext}\n", "Next"));
    ASSERT_TRUE(w.load(std::string("objects:\n  - {name: L, components: [{type: SceneLoad, sceneName: Next, "
                                   "IsAsyncLoading: ") +
                       (async ? "true" : "false") + "}]}\n"));
    // Two frames tell the modes apart: the direct load has already switched scenes, while the
    // background load needs some of the 40 frames that follow.
    w.frames(2);
    EXPECT_EQ(w.find("InNext") != nullptr, !async) << "at once: switched between the first two frames";
    w.frames(40);
    EXPECT_NE(w.find("InNext"), nullptr);
  }
}

// The component logs 111 after its host call. With a host that fails, that line must be missing
// and the log must name the component, the method and the host method instead.
TEST(HostBridge, AFailingHostCallStopsItsCallerAtThatPoint) {
  World w;
  ASSERT_TRUE(w.load("objects:\n  - {name: G, components: [{type: GG}]}\n"));
  w.get<game::GG>("G")->object().sendMessage("gg");
  EXPECT_TRUE(w.log.has("host: chaping()"));
  EXPECT_TRUE(w.log.has("111"));
  // Cleared so that the 111 from the working host can't be mistaken for one from the second call.
  w.log.clear();
  engine::setHost(engine::makeFailingHost());
  w.get<game::GG>("G")->object().sendMessage("gg");
  EXPECT_FALSE(w.log.has("111"));
  EXPECT_TRUE(w.log.has("GG.gg: the host activity has no method 'chaping'"));
}

TEST(AndroidTool, CallbacksRunPerActionAndBadTextIsOneErrorLine) {
  World w;
  ASSERT_TRUE(w.load("objects: []\n"));
  game::AndroidTool& tool = game::AndroidTool::single();
  // The loaded scene has no objects, so this one does not come from the scene text.
  EXPECT_NE(w.find("AndroidObj"), nullptr);
  int runs = 0;
  // The callback is stored under the action and the host is asked for the video with that action's
  // number, 1. The host's answer carries the same number as text, which is how the callback is
  // found again.
  tool.CallAdEvent(game::AndroidToolEnum::DeLock1, game::makeAdCallBack([&] { ++runs; }));
  EXPECT_TRUE(w.log.has("视频广告DeLock1"));
  EXPECT_TRUE(w.log.has("host: GameVideo1(1)"));

  // The host answers by named message, delivered between frames.
  for (int i = 0; i < 2; ++i) w.eng.postMessage("AndroidObj", "AdSuccessCallBack", "1");
  // Posted messages wait for the next frame, so the count can't change before this.
  w.frames(1);
  EXPECT_EQ(runs, 2) << "the callback stays stored after it ran";

  w.log.clear();
  for (const char* junk : {"0", "5", "-1", "abc", "", "1x", "99999999999"}) w.eng.postMessage("AndroidObj", "AdSuccessCallBack", junk);
  w.frames(1);
  // Seven bad texts give exactly seven errors, so none is dropped and none is reported twice. Zero
  // is reported by its name None, 5 by its number and abc as it came.
  EXPECT_EQ(w.log.errors(), 7);
  EXPECT_TRUE(w.log.has("AndroidTool.AdSuccessCallBack: 此委托没有数据None"));
  EXPECT_TRUE(w.log.has("AndroidTool.AdSuccessCallBack: 此委托没有数据5"));
  EXPECT_TRUE(w.log.has("AndroidTool.AdSuccessCallBack: 此委托没有数据abc"));
  EXPECT_EQ(runs, 2);

  // The object survives scene loads.
  ASSERT_TRUE(w.load("objects: []\n", "Other"));
  EXPECT_NE(w.find("AndroidObj"), nullptr);
}
