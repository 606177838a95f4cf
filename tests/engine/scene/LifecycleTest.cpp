// The frame order, creation before first-active steps, activation, destruction.
#include "support/World.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Callback.h"
#include "engine/render/Gui.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Ui.h"

using testing_support::World;

namespace {

// Every Recorder appends to this one list as "label.event", so a test can compare the order of
// calls across components as plain strings. It is global and outlives each World, so a test that
// reads it has to clear it first.
std::vector<std::string> g_calls;

class Recorder : public engine::Component {
 public:
  std::string label;
  // Negative means start schedules nothing. Zero is a real delay: the call still goes through
  // invoke and runs later in the frame, not inside start.
  float delay = -1;
  static void describe(engine::ClassBuilder<Recorder>& c) {
    c.field("label", &Recorder::label).field("delay", &Recorder::delay);
    // Methods listed here can be reached by name, which is how invoke, sendMessage and a Button's
    // onClick find them in these tests.
    c.method("delayed", &Recorder::delayed);
    c.method("hello", &Recorder::hello);
    c.method("say", &Recorder::say);
  }
  void note(const std::string& what) { g_calls.push_back(label + "." + what); }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override {
    note("start");
    if (delay >= 0) invoke("delayed", delay);
  }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onGUI() override {
    // The callback can arrive for other GUI events too. Counting Repaint alone keeps the log at
    // one entry per drawn frame.
    if (engine().gui().event() == engine::GuiEvent::Repaint) note("onGUI");
  }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void delayed() { note("delayed"); }
  void hello() { note("hello"); }
  void say(const std::string& s) { note("say:" + s); }
};
OUTPOST_COMPONENT(Recorder)

// A recorder that can leave the per-frame dispatch.
class Parkable : public Recorder {
 public:
  // Takes over the label and delay fields and the named methods, so a scene file can set up a
  // Parkable just like a Recorder.
  static void describe(engine::ClassBuilder<Parkable>& c) { c.inherit<Recorder>(); }
  // Parking is separate from the enabled switch: a component can be parked while it is disabled
  // and stays parked when it is enabled again.
  void park(bool parked) { parkUpdate(parked); }
};
OUTPOST_COMPONENT(Parkable)

// A recorder that asks ahead for what its update will read.
class Asker : public Recorder {
 public:
  static void describe(engine::ClassBuilder<Asker>& c) { c.inherit<Recorder>(); }
  // The hop number goes into the entry ("c4.ahead0", "c4.ahead1"), so the test can find the
  // position of each of the two asks.
  void aheadOfUpdate(int hop) const override { g_calls.push_back(label + ".ahead" + std::to_string(hop)); }
};
OUTPOST_COMPONENT(Asker)

std::vector<std::string> updates() {
  std::vector<std::string> u;
  // The suffix ".update" is 7 characters, so "b.update" gives "b". An entry such as "b.lateUpdate"
  // does not match, because the dot has to stand right before "update".
  for (const auto& c : g_calls)
    if (c.ends_with(".update")) u.push_back(c.substr(0, c.size() - 7));
  return u;
}

}  // namespace


TEST(Lifecycle, EveryCreationStepRunsBeforeAnyStartAndFrameOrderHolds) {
  g_calls.clear();
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: A
    components: [{type: Recorder, label: a, delay: 0}]
  - name: B
    components: [{type: Recorder, label: b}]
)"));
  w.frames(1);
  // Creation goes object by object, awake then onEnable, and both are through before the first
  // start. With a delay of 0, a's call is scheduled in start and runs in the same frame, after all
  // updates and before the first lateUpdate.
  const std::vector<std::string> expected = {"a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start", "b.start",
                                             "a.update", "b.update", "a.delayed", "a.lateUpdate", "b.lateUpdate",
                                             "a.onGUI", "b.onGUI"};
  EXPECT_EQ(g_calls, expected);
}

// Creation is put off until activation, and then awake and onEnable run inside setActive itself.
// The start step still waits for the next frame.
TEST(Lifecycle, InactiveObjectsAreCreatedWhenFirstActivated) {
  g_calls.clear();
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: A
    active: false
    components: [{type: Recorder, label: a}]
)"));
  w.frames(2);
  EXPECT_TRUE(g_calls.empty());
  // The object has to be looked up in the engine's own list, since find passes over inactive
  // objects.
  engine::SceneObject* a = nullptr;
  for (auto& o : w.eng.objects())
    if (o->name == "A") a = o.get();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(w.find("A"), nullptr) << "find sees active objects only";
  a->setActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.onEnable"}));
  w.frames(1);
  // Entries 0 and 1 came from setActive, so index 2 is the first thing the following frame did
  // with the component.
  EXPECT_EQ(g_calls[2], "a.start");
  a->setActive(false);
  EXPECT_EQ(g_calls.back(), "a.onDisable");
}

TEST(Lifecycle, AParkedUpdateIsSkippedAndComesBackAtItsPlace) {
  struct Case {
    const char* what;
    // Changes the parked state after one normal frame. Whatever it logs is thrown away, and the
    // order is read from the single frame that follows.
    void (*act)(World& w, Parkable& b);
    std::vector<std::string> order;  // updates in the frame after
  };
  const Case cases[] = {
      {"parked", [](World&, Parkable& b) { b.park(true); }, {"a", "c"}},
      {"parked and back",
       [](World&, Parkable& b) {
         b.park(true);
         b.park(false);
       },
       {"a", "b", "c"}},
      {"back after the one before it went and the list closed up",
       [](World& w, Parkable& b) {
         b.park(true);
         // With A gone and a frame stepped, the entries behind it move up while B is parked. B
         // must still come back before C, so a position remembered from the time of parking would
         // not do.
         w.eng.destroy(*w.find("A"));
         w.frames(1);
         b.park(false);
       },
       {"b", "c"}},
      {"parked while switched off, then switched on",
       [](World& w, Parkable& b) {
         b.setEnabled(false);
         b.park(true);
         // Enabling puts B at the end of the walk even while it is parked. That is why it later
         // returns behind C ("a", "c", "b") and not at its first place.
         b.setEnabled(true);
         // Drops the entries made so far, so the check below sees the updates of one frame only.
         g_calls.clear();
         w.frames(1);
         EXPECT_EQ(updates(), (std::vector<std::string>{"a", "c"})) << "still parked";
         b.park(false);
       },
       {"a", "c", "b"}},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    World w;
    ASSERT_TRUE(w.load(R"(
objects:
  - {name: A, components: [{type: Recorder, label: a}]}
  - {name: B, components: [{type: Parkable, label: b}]}
  - {name: C, components: [{type: Recorder, label: c}]}
)"));
    // Gets creation and the start steps over with, so each case begins from a running scene with
    // the order a, b, c.
    w.frames(1);
    c.act(w, *w.get<Parkable>("B"));
    g_calls.clear();
    w.frames(1);
    EXPECT_EQ(updates(), c.order) << c.what;
  }
}

// The update walk asks each component that asks ahead twice, its hop 0 before its hop 1, both
// while earlier components are still being stepped (all but the walk's first and last few); the
// others are never asked.
TEST(Lifecycle, TheUpdateWalkAsksAheadTwiceBeforeEachStep) {
  g_calls.clear();
  std::string yaml = "objects:\n";
  const int n = 40;
  // Even numbers become Askers and odd ones Recorders, so each Asker after the first has a
  // component that never asks directly before it in the walk.
  for (int i = 0; i < n; ++i)
    yaml += "  - {name: O" + std::to_string(i) + ", components: [{type: " + (i % 2 ? "Recorder" : "Asker") + ", label: c" +
            std::to_string(i) + "}]}\n";
  World w;
  ASSERT_TRUE(w.load(yaml));
  // The first frame holds the start steps as well. The log is cleared after it so that positions
  // come from a plain update walk.
  w.frames(1);
  g_calls.clear();
  w.frames(1);
  // Gives the position of the first matching entry, or the size of the log when there is none. The
  // checks below use that size as "never called".
  auto at = [](const std::string& call) {
    return std::find(g_calls.begin(), g_calls.end(), call) - g_calls.begin();
  };
  int asked = 0;
  for (int i = 0; i < n; ++i) {
    const std::string c = "c" + std::to_string(i);
    const auto step = at(c + ".update"), first = at(c + ".ahead0"), second = at(c + ".ahead1");
    // Each component has to be stepped, whether or not it was asked ahead.
    ASSERT_LT(step, static_cast<long>(g_calls.size())) << c;
    if (i % 2) {
      EXPECT_EQ(first, static_cast<long>(g_calls.size())) << c << " does not ask ahead";
      continue;
    }
    const auto end = static_cast<long>(g_calls.size());
    if (first == end || second == end) continue;  // among the first or the last few of the walk
    ++asked;
    EXPECT_LT(first, second) << c;
    EXPECT_LT(second, step) << c;
    // For an even i the one before is a Recorder, so c4 must get its second ask before c3 is
    // updated. For c0 there is no such neighbour: the lookup gives the log's size and the check
    // holds by itself.
    EXPECT_LT(second, at("c" + std::to_string(i - 1) + ".update")) << c << " asked while the one before waits";
  }
  // Askers at the ends of the walk are skipped above, so this keeps the test from passing with
  // nothing checked: of the 20 Askers at least 10 must have had both asks.
  EXPECT_GE(asked, n / 4);
}

TEST(Lifecycle, DestructionIsSweptAfterTheFrameAndDelayedDestructionWaits) {
  g_calls.clear();
  World w;
  ASSERT_TRUE(w.load("objects:\n  - {name: A, components: [{type: Recorder, label: a}]}\n"));
  w.frames(1);
  engine::SceneObject* a = w.find("A");
  // Taken while the object is alive, so the checks can follow it through its destruction without
  // touching the raw pointer.
  engine::Ref<engine::SceneObject> ref(a);
  w.eng.destroy(*a, 0.5f);
  // 0.45 s is still short of the 0.5 s delay, and the next 0.1 s goes past it to 0.55 s.
  w.seconds(0.45);
  EXPECT_TRUE(ref);
  w.seconds(0.1);
  EXPECT_FALSE(ref) << "a reference to a destroyed object reads as null";
  EXPECT_EQ(g_calls.back(), "a.onDestroy");
}

TEST(Scheduler, DelaysStretchWithTheTimeScaleAndCancelDropsPendingCalls) {
  g_calls.clear();
  World w;
  ASSERT_TRUE(w.load("objects:\n  - {name: A, components: [{type: Recorder, label: a, delay: 1}]}\n"));
  // Set before the first frame, so the delay begun in start runs at half speed from its beginning.
  // After 1.9 s only 0.95 s of game time has gone by, and after 2.1 s it is 1.05 s, past the delay
  // of 1.
  w.eng.time.timeScale = 0.5f;
  w.seconds(1.9);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.delayed"), 0);
  w.seconds(0.2);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.delayed"), 1) << "1 s of game time at half speed is 2 s";

  auto* r = w.get<Recorder>("A");
  // This call is left pending while game time stands still, so that cancelInvoke has something to
  // drop.
  r->invoke("delayed", 0.1f);
  w.eng.time.timeScale = 0;
  w.seconds(1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.delayed"), 1) << "time scale 0 stops game time";
  r->cancelInvoke();
  w.eng.time.timeScale = 1;
  // Game time runs again for far longer than the 0.1 s delay, so the count would reach 2 if the
  // cancelled call were still waiting.
  w.seconds(1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.delayed"), 1);

  w.log.clear();
  // An unknown name is reported by invoke at once, with no frame stepped, and does not throw.
  r->invoke("noSuchMethod", 0);
  EXPECT_TRUE(w.log.has("Recorder has no method 'noSuchMethod' to call"));
}

namespace {
// Sets the time scale during a frame's update and starts a delay with it, as a slow-motion shot does.
class SlowMotion : public engine::Component {
 public:
  float scale = 1;
  // Frame numbers, with -1 for "not yet". Their difference is the length of the delay in frames.
  int setAt = -1, ranAt = -1;
  static void describe(engine::ClassBuilder<SlowMotion>& c) {
    c.field("scale", &SlowMotion::scale);
    c.method("delayed", &SlowMotion::delayed);
  }
  void update() override {
    // Acts in the first update only. Later frames would otherwise move setAt and schedule the
    // delay again and again.
    if (setAt >= 0) return;
    setAt = engine().time.frameCount;
    engine().time.timeScale = scale;
    invoke("delayed", 0.01f);
  }
  void delayed() { ranAt = engine().time.frameCount; }
};
OUTPOST_COMPONENT(SlowMotion)
}  // namespace

// A time scale set during a frame holds for the game time that passes before the next one: a
// delay started with it lasts its game time at that scale (0.01 s at 0.05 is 12 frames of 1/60 s),
// and time scale 0 stops game time from that frame on.
TEST(Scheduler, ATimeScaleSetInAFrameHoldsForTheTimeThatFollowsIt) {
  // The 0.01 s delay takes 0.01 / scale seconds of real time. At scale 1 that is less than a frame
  // of 1/60 s, so it ends one frame later; at 0.5 it is 0.02 s, so two frames; at 0.05 it is 0.2
  // s, twelve frames, with one more allowed for rounding.
  struct Case {
    float scale;
    int minFrames, maxFrames;
  } cases[] = {{0.05f, 12, 13}, {1, 1, 1}, {0.5f, 2, 2}};
  for (const Case& c : cases) {
    World w;
    ASSERT_TRUE(w.load("objects: [{name: A, components: [{type: SlowMotion, scale: " + std::to_string(c.scale) + "}]}]"));
    w.frames(30);
    auto* s = w.get<SlowMotion>("A");
    // If the delayed call never ran, ranAt is still -1 and the difference below would mean
    // nothing.
    ASSERT_GE(s->ranAt, 0) << c.scale;
    EXPECT_GE(s->ranAt - s->setAt, c.minFrames) << c.scale;
    EXPECT_LE(s->ranAt - s->setAt, c.maxFrames) << c.scale;
  }
  World w;
  ASSERT_TRUE(w.load("objects: [{name: A, components: [{type: SlowMotion, scale: 0}]}]"));
  w.frames(1);
  // Read after the frame whose update set the scale to 0. The comparison is exact because not even
  // a sliver of time may be added afterwards.
  const double stopped = w.eng.time.time;
  w.frames(5);
  EXPECT_EQ(w.eng.time.time, stopped) << "game time stands still from the frame that paused it";
}

TEST(Scheduler, PendingCallsDieWithTheirComponent) {
  g_calls.clear();
  World w;
  ASSERT_TRUE(w.load("objects:\n  - {name: A, components: [{type: Recorder, label: a, delay: 0.5}]}\n"));
  w.frames(1);
  // The first frame has scheduled the call for 0.5 s, and the owner goes before that. The second
  // that follows would be ample for the call to run.
  w.eng.destroy(*w.find("A"));
  w.seconds(1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.delayed"), 0);
}

namespace {
// Added from code and never named in a scene file, so it needs no registration.
class Waiter : public engine::Component {
 public:
  std::vector<double> stamps;
  // A coroutine that notes the game time at its beginning and after each wait. The differences
  // between the stamps are the waits as the scheduler carried them out.
  engine::Routine run() {
    stamps.push_back(engine().time.time);
    co_await engine::WaitForSeconds{2};
    stamps.push_back(engine().time.time);
    co_await engine::WaitForSeconds{0.5f};
    stamps.push_back(engine().time.time);
  }
};
}  // namespace

TEST(Scheduler, RoutinesWaitInGameTime) {
  World w;
  auto& obj = w.eng.createObject("W");
  auto& waiter = obj.addComponent<Waiter>();
  waiter.startRoutine(waiter.run());
  // The waits add up to 2.5 s, so 3 s leaves room for both to end.
  w.seconds(3);
  ASSERT_EQ(waiter.stamps.size(), 3u);
  // A routine is resumed by a frame, so a wait can end up to one frame (1/60 s) late. The 1e-6
  // covers rounding.
  EXPECT_NEAR(waiter.stamps[1] - waiter.stamps[0], 2.0, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(waiter.stamps[2] - waiter.stamps[1], 0.5, 1.0 / 60 + 1e-6);
}

TEST(Messages, EveryComponentWithTheMethodGetsItAndNoReceiverIsNeeded) {
  g_calls.clear();
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: A
    components: [{type: Recorder, label: x}, {type: Recorder, label: y}, {type: Camera}]
)"));
  // Drops the entries from creation so that only the messages are compared.
  g_calls.clear();
  w.find("A")->sendMessage("hello");
  w.find("A")->sendMessage("say", std::string("hi"));
  // A message that no component has a method for is no fault, and the error count below must stay
  // at 0. The Camera is likewise passed over for the other two.
  w.find("A")->sendMessage("nobodyHasThis");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"x.hello", "y.hello", "x.say:hi", "y.say:hi"}));
  EXPECT_EQ(w.log.errors(), 0);
}

TEST(Callbacks, AnExceptionEndsOneCallbackAndTheFrameGoesOn) {
  struct Thrower : engine::Component {
    void update() override { throw std::runtime_error("boom"); }
  };
  g_calls.clear();
  World w;
  ASSERT_TRUE(w.load("objects:\n  - {name: B, components: [{type: Recorder, label: b}]}\n"));
  w.eng.createObject("T").addComponent<Thrower>();
  w.frames(2);
  // lateUpdate comes after the update that throws, so its two entries show that both frames
  // carried on to the end of their steps.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.lateUpdate"), 2);
  // Two reports in two frames: the component is not switched off after its first exception but
  // called again.
  EXPECT_EQ(w.log.count("Thrower.update: boom"), 2);
}

TEST(Callbacks, ACameraWhoseSwitchOffFailedStillLeavesTheRenderWhenDestroyed) {
  World w;
  ASSERT_TRUE(w.load("objects:\n  - {name: Eye, components: [{type: Camera}]}\n  - {name: Other, components: [{type: Camera}]}\n"));
  w.frames(1);
  ASSERT_EQ(w.eng.renderer().lastFrame().size(), 2u);
  // Makes the switch-off of the camera fail from outside, as if its own onDisable had thrown. The
  // probe is set for the whole engine, so it has to be taken out again before the rest of the
  // test.
  engine::setCallbackProbe([](const engine::Component&, std::string_view callback) {
    if (callback == "onDisable") throw std::runtime_error("injected");
  });
  w.eng.destroy(*w.find("Eye"));
  w.frames(1);
  engine::setCallbackProbe(nullptr);
  w.eng.createObject("Filler").addComponent<engine::Camera>();  // may reuse the freed memory
  w.frames(2);
  // The two are now Other and Filler. An entry left behind for Eye would make it three.
  ASSERT_EQ(w.eng.renderer().lastFrame().size(), 2u);
  EXPECT_EQ(w.eng.renderer().lastFrame()[0].camera, "Other");
}

TEST(SceneFiles, FaultsNameFileLineObjectComponentAndFieldAndTheSceneStays) {
  World w;
  ASSERT_TRUE(w.load("objects:\n  - {name: Keep, components: [{type: Recorder, label: k}]}\n", "Good"));
  std::vector<std::string> faults;
  // Holds four mistakes of two kinds. The unknown type and the unknown field are found when the
  // scene is added; the wrong number and the missing method depend on values and are not among the
  // faults counted below.
  const std::string bad = R"(objects:
  - name: Root
    components:
      - type: Recorder
        delay: fast
      - type: NoSuchComponent
      - type: Recorder
        nofield: 1
      - type: Button
        onClick: [{target: Root, method: nothing}]
)";
  EXPECT_FALSE(w.eng.scenes().addScene("Bad", bad, faults));
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0], "Bad.yaml:6: Root/NoSuchComponent: unknown component type");
  EXPECT_EQ(faults[1], "Bad.yaml:8: Root/Recorder.nofield: unknown field");

  const std::string badValues = R"(objects:
  - name: Root
    components:
      - type: Recorder
        delay: fast
      - type: Button
        onClick: [{target: Root, method: nothing}]
      - type: Slider
        value: [1, 2]
)";
  // With only wrong values left, adding succeeds, and the faults come out when the scene is
  // actually built by switchTo.
  ASSERT_TRUE(w.eng.scenes().addScene("BadValues", badValues, faults));
  w.log.clear();
  EXPECT_FALSE(w.eng.scenes().switchTo("BadValues"));
  EXPECT_TRUE(w.log.has("BadValues.yaml:5: Root/Recorder.delay: expected a number, not 'fast'"));
  EXPECT_TRUE(w.log.hasSubstring("BadValues.yaml:7: Root/Button.onClick: item 0: no component on 'Root' has a method 'nothing'"));
  EXPECT_TRUE(w.log.has("BadValues.yaml:9: Root/Slider.value: expected a number"));
  // The failed switch must leave the running scene untouched, both its objects and its name.
  EXPECT_NE(w.find("Keep"), nullptr);
  EXPECT_EQ(w.eng.scenes().currentName(), "Good");
}

TEST(Scenes, AtOnceAndBackgroundLoadsWithProgress) {
  World w;
  ASSERT_TRUE(w.add("objects:\n  - {name: InB}\n", "B"));
  ASSERT_TRUE(w.load("objects:\n  - {name: InA}\n", "A"));
  w.eng.scenes().loadScene("B");
  EXPECT_NE(w.find("InA"), nullptr) << "an at-once load switches between frames";
  w.frames(1);
  EXPECT_EQ(w.find("InA"), nullptr);
  EXPECT_NE(w.find("InB"), nullptr);

  w.log.clear();
  // An unknown scene throws straight from the call, not in a later frame, and the current scene
  // stays.
  EXPECT_THROW(w.eng.scenes().loadScene("Nowhere"), std::runtime_error) << "a failing load ends its caller";
  w.frames(1);
  EXPECT_EQ(w.eng.scenes().currentName(), "B");

  auto op = w.eng.scenes().loadSceneAsync("A");
  float last = 0;
  bool sawNinety = false;
  // The limit of 100 frames turns a load that never finishes into a failed check, not an endless
  // loop.
  for (int i = 0; i < 100 && !op->isDone(); ++i) {
    w.frames(1);
    EXPECT_GE(op->progress(), last);
    last = op->progress();
    if (!op->isDone()) {
      // Progress stops at 0.9 until the load is done. The test also wants to see that value at
      // least once while the load is still open.
      EXPECT_LE(op->progress(), 0.9f + 1e-6f);
      sawNinety |= op->progress() >= 0.9f - 1e-6f;
    }
  }
  EXPECT_TRUE(sawNinety);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(w.find("InA"), nullptr);
}

// A scripted press names what is wrong: an object without a Button (a touch button, which
// takes a touch) is not the same fault as a path that leads nowhere or to a switched-off object.
TEST(Ui, APressThatReachesNoButtonSaysWhy) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Plain
  - name: Off
    active: false
    components: [{type: Button}]
)"));
  struct Case {
    const char* path;
    const char* warning;
  };
  for (const Case& c : {Case{"Plain", "press Plain: the object there has no Button (a touch button takes a touch in its area)"},
                        Case{"Off", "press Off: no active object at that path"},
                        Case{"Nowhere/At/All", "press Nowhere/At/All: no active object at that path"}}) {
    // A new capture for each case, so a warning from an earlier press cannot satisfy a later
    // check.
    testing_support::LogCapture log;
    // The press is only queued here and is carried out by the next frame.
    w.eng.input().pressControl(c.path);
    w.frames(1);
    EXPECT_TRUE(log.has(c.warning)) << c.path;
  }
}

TEST(Ui, AnUnusableButtonIgnoresPressesAndBoundCallsCarryTheirArgument) {
  g_calls.clear();
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: R
    components: [{type: Recorder, label: r}]
  - name: Btn
    components:
      - type: Button
        onClick:
          - {target: R, method: say, arg: "2_Menu"}
          - {target: "R:Recorder", method: hello}
  - name: Off
    components: [{type: Button, interactable: false, onClick: [{target: R, method: hello}]}]
)"));
  g_calls.clear();
  w.eng.input().pressControl("Btn");
  w.eng.input().pressControl("Off");
  w.frames(1);
  // Guards the two index reads below. The bound calls stand first in the log, in the order the
  // scene lists them, ahead of the Recorder's update of the same frame.
  ASSERT_GE(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0], "r.say:2_Menu");
  EXPECT_EQ(g_calls[1], "r.hello");
  // Both buttons are bound to hello, so a single entry shows that the one with interactable set to
  // false did nothing.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.hello"), 1);
}
