// The engine keeps its own books on the kinds it manages (cameras, colliders, rigid bodies,
// agents, animators, audio sources) outside the isolated callbacks: a component whose callbacks
// throw still joins and leaves the renderer, physics, navigation and the animators exactly when
// it goes live and stops being live.
#include "support/World.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Callback.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string>

using testing_support::World;

namespace {

const char* kScene = R"(
objects:
  - name: Yard
    components:
      - type: MeshCollider
        boxes: [[0, -0.5, 0, 30, 1, 30]]
  - name: Thing
    components:
      - type: Camera
      - type: BoxCollider
      - type: Rigidbody
        isKinematic: true
      - type: NavMeshAgent
      - type: Animator
        states: [Idle, Walk]
      - type: AudioSource
        clip: hum
        playOnAwake: true
)";

// Which callbacks fail: every component's, by callback name.
std::set<std::string, std::less<>> g_failing;
void failNamed(const engine::Component& c, std::string_view callback) {
  if (g_failing.count(callback)) throw std::runtime_error(std::string(c.className()) + " fails");
}
struct Failing {
  explicit Failing(std::set<std::string, std::less<>> names) {
    g_failing = std::move(names);
    engine::setCallbackProbe(failNamed);
  }
  ~Failing() {
    engine::setCallbackProbe(nullptr);
    g_failing.clear();
  }
};

// Each registered kind and how many of it its engine service holds.
struct Kind {
  const char* name;
  std::function<size_t(engine::Engine&)> count;
};
const Kind kKinds[] = {
    {"cameras in the renderer", [](engine::Engine& e) { return e.renderer().cameraCount(); }},
    {"colliders in physics", [](engine::Engine& e) { return engine::Physics::of(e).colliders().size(); }},
    {"bodies in physics", [](engine::Engine& e) { return engine::Physics::of(e).bodies().size(); }},
    {"agents in navigation", [](engine::Engine& e) { return engine::Navigation::of(e).agentCount(); }},
    {"ticking animators", [](engine::Engine& e) { return e.service<engine::AnimatorSystem>().size(); }},
};

// The counts with Thing live, and without it (the yard's collider stays).
const size_t kLive[] = {1, 2, 1, 1, 1};
const size_t kGone[] = {0, 1, 0, 0, 0};

void expectCounts(engine::Engine& e, const size_t (&wanted)[5], const char* when) {
  for (size_t i = 0; i < std::size(kKinds); ++i) EXPECT_EQ(kKinds[i].count(e), wanted[i]) << kKinds[i].name << " " << when;
}

}  // namespace

TEST(EngineRegistration, ThrowingOnDisableAndOnDestroyStillUnregisterEveryKind) {
  World w;
  ASSERT_TRUE(w.load(kScene));
  w.frames(1);
  expectCounts(w.eng, kLive, "at the start");
  engine::SceneObject* thing = w.find("Thing");
  ASSERT_NE(thing, nullptr);
  {
    Failing failing({"onDisable", "onDestroy"});
    thing->setActive(false);
    w.frames(1);
    expectCounts(w.eng, kGone, "switched off");
    EXPECT_TRUE(w.log.hasSubstring("Camera fails"));
    thing->setActive(true);
    w.frames(1);
    expectCounts(w.eng, kLive, "switched on again");
    w.eng.destroy(*thing);
    w.frames(1);
    expectCounts(w.eng, kGone, "destroyed");
    EXPECT_TRUE(w.log.hasSubstring("NavMeshAgent fails"));

    // New cameras take the freed blocks: the renderer counts and renders exactly these.
    for (int i = 0; i < 50; ++i) {
      engine::SceneObject& o = w.eng.createObject("Cam" + std::to_string(i));
      o.addComponent<engine::Camera>();
      o.addComponent<engine::SphereCollider>();
    }
    w.frames(2);
    EXPECT_EQ(w.eng.renderer().cameraCount(), 50u);
    EXPECT_EQ(w.eng.renderer().lastFrame().size(), 50u);
    EXPECT_EQ(engine::Physics::of(w.eng).colliders().size(), 51u);
    for (const auto& c : engine::Physics::of(w.eng).colliders()) EXPECT_TRUE(c) << "a registered collider was freed";
  }
  w.frames(1);
}

TEST(EngineRegistration, ThrowingAwakeAndOnEnableStillRegisterEveryKindAndPlayOnAwake) {
  World w;
  Failing failing({"awake", "onEnable"});
  ASSERT_TRUE(w.load(kScene));
  w.frames(2);
  expectCounts(w.eng, kLive, "with failing creation steps");
  EXPECT_EQ(w.eng.audio().playCount("hum"), 1) << "the source plays on awake all the same";
  auto* animator = w.get<engine::Animator>("Thing");
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->currentStateName(), "Idle") << "the animator entered its first state";
  EXPECT_TRUE(w.log.hasSubstring("Animator fails"));
}
