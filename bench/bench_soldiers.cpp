// Mission frames with 50 and 1,000 enemy soldiers in a mix of patrol, chase and attack: the
// frame's cost per soldier, split into engine dispatch, game logic, physics (the step and the
// soldiers' sight rays) and navigation (with the animators), and the heap allocations per frame.
// Only muzzle flashes may allocate; the "flashes off" runs give the guns no flash template.
//
// The level is a grid of 40 m squares. Each square holds a stand-in player (tagged "Player",
// with a body) and twelve soldiers: four attack it from a ring of 8 m, four chase it from 22 m at
// a crawl (so they stay chasing for the whole run) and four patrol between the square's corners.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Host.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LookAtObject.h"
#include "game/enemies/MuzzleFlashControl.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Every heap allocation of the program, the libraries' included (Bullet and Detour call malloc
// directly): malloc itself is replaced and hands over to glibc's.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kCell = 40;
constexpr int kPerCell = 12;

// The soldier as the mission scenes build it (see tests/fixtures/enemies/Soldier.yaml).
const char* kSoldierTemplate = R"(
  - name: Soldier
    components:
      - type: Enemy
        m_animationPlayer: Soldier/Body
        m_raycastObject1: Soldier/Eye1
        m_raycastObject2: Soldier/Eye2
        m_raycastObjectCentre: Soldier/Eye
        sideRaycastObjects: [Soldier/R0, Soldier/R1, Soldier/R2, Soldier/L0, Soldier/L1, Soldier/L2]
        managerScript: Mission
        bloodPlane: Soldier/Blood
        M4GunRef: Soldier/Hand/Gun
        myHeadTextScript: Soldier/HeadText
        deathSoundClips: [soldier_death]
      - {type: NavMeshAgent, speed: 1.4, stoppingDistance: 1, radius: 0.4}
      - {type: EnemyRightLeftMover}
      - {type: AudioSource}
    children:
      - name: Body
        tag: Flesh
        components:
          - {type: CapsuleCollider, radius: 0.4, height: 1.5, center: [0, 0.75, 0]}
          - type: Animator
            parameters: [currentState]
            states: [Idle, Walk, Run, Shoot, Aim, Die]
            transitions: ["Any -> Idle: currentState == 1", "Any -> Walk: currentState == 3",
                          "Any -> Run: currentState == 4", "Any -> Shoot: currentState == 5",
                          "Any -> Aim: currentState == 8", "Any -> Die: currentState == 7"]
          - {type: SoldierAnimation}
      - name: Bip001 Head
        tag: Flesh
        position: [0, 1.7, 0]
        components: [{type: SphereCollider, radius: 0.2}]
      - {name: Eye1, position: [-0.25, 1.6, 0.5], components: [{type: LookAtObject, canLookAt: true, enabled: false}]}
      - {name: Eye2, position: [0.25, 1.6, 0.5], components: [{type: LookAtObject, canLookAt: true, enabled: false}]}
      - {name: Eye, position: [0, 1.6, 0.5], components: [{type: LookAtObject, canLookAt: true, enabled: false}]}
      - {name: R0, position: [0.5, 0.4, 0], rotation: [0, 90, 0]}
      - {name: R1, position: [0.5, 1.0, 0], rotation: [0, 90, 0]}
      - {name: R2, position: [0.5, 1.6, 0], rotation: [0, 90, 0]}
      - {name: L0, position: [-0.5, 0.4, 0], rotation: [0, -90, 0]}
      - {name: L1, position: [-0.5, 1.0, 0], rotation: [0, -90, 0]}
      - {name: L2, position: [-0.5, 1.6, 0], rotation: [0, -90, 0]}
      - {name: Blood, active: false, components: [{type: BloodPlane}]}
      - name: HeadText
        position: [0, 2.2, 0]
        components: [{type: Animator}, {type: HeadShotText, myAnimator: Soldier/HeadText}]
      - name: Hand
        position: [0.3, 1.2, 0.4]
        children:
          - name: Gun
            components: [{type: WeaponDrop}]
            children:
              - name: Muzzle
                position: [0, 0, 0.6]
                components:
                  - {type: MuzzleFlashControl, m_animationComponent: Soldier/Body, m_MissionManagerScript: Mission,
                     m_AI_Script: Soldier}
  - name: MuzzleFlash
    components:
      - {type: MeshRenderer, materials: [FlashAdditive], tintColor: [1, 0.9, 0.6, 1]}
      - {type: MuzzleFlash, reductionRate: 10}
      - {type: TimedDestroy, destroyTime: 0.1}
)";

// Where a frame's time goes, measured by marker systems around the engine's own ones.
struct Split {
  Clock::time_point physicsBegin, physicsEnd, navBegin, navEnd, animEnd;
  double physics = 0, update = 0, nav = 0, anim = 0;
  void add() {
    auto s = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    physics += s(physicsBegin, physicsEnd);
    update += s(physicsEnd, navBegin);
    nav += s(navBegin, navEnd);
    anim += s(navEnd, animEnd);
  }
};

struct Mission {
  engine::Engine eng;
  Split split;
  std::vector<game::Enemy*> soldiers;
  std::vector<game::MuzzleFlashControl*> guns;

  Mission(int soldierCount, bool flashes) {
    engine::log::setEcho(false);
    engine::setSettings(engine::Settings::inMemory());
    engine::setHost(engine::makeRecordingHost());
    const int cells = (soldierCount + kPerCell - 1) / kPerCell;
    int side = 1;
    while (side * side < cells) ++side;
    const float half = side * kCell * 0.5f;

    // Markers first, so that they bracket the systems the services add when made.
    eng.addSystem(engine::FramePhase::Physics, [this] { split.physicsBegin = Clock::now(); });
    engine::Physics::of(eng);
    eng.addSystem(engine::FramePhase::Physics, [this] { split.physicsEnd = Clock::now(); });
    eng.addSystem(engine::FramePhase::AfterUpdate, [this] { split.navBegin = Clock::now(); });
    engine::Navigation::of(eng);
    eng.addSystem(engine::FramePhase::AfterUpdate, [this] { split.navEnd = Clock::now(); });
    eng.service<engine::AnimatorSystem>();
    eng.addSystem(engine::FramePhase::AfterUpdate, [this] {
      split.animEnd = Clock::now();
      split.add();
    });

    const std::string yaml = "templates:" + std::string(kSoldierTemplate) + R"(
objects:
  - name: Yard
    components:
      - type: MeshCollider
        boxes: [[0, -0.5, 0, )" + std::to_string(2 * half + 10) + ", 1, " + std::to_string(2 * half + 10) + R"(]]
  - name: Mission
    components: [{type: MissionManager, CurrentMissionState: Playing, totalEnemies: 100000, isActionCam: false}]
)";
    std::vector<std::string> faults;
    if (!eng.scenes().addScene("Soldiers", yaml, faults) || !eng.scenes().switchTo("Soldiers")) {
      for (auto& f : faults) engine::log::error(f);
      std::abort();
    }
    const engine::SceneDesc* desc = eng.scenes().currentDesc();
    const engine::Template* soldierT = desc->findTemplate("Soldier");
    const engine::Template* flashT = desc->findTemplate("MuzzleFlash");

    int made = 0;
    for (int c = 0; c < cells && made < soldierCount; ++c) {
      const glm::vec3 centre(-half + kCell * (c % side + 0.5f), 0, -half + kCell * (c / side + 0.5f));
      engine::SceneObject& player = eng.createObject("Player" + std::to_string(c));
      player.tag = "Player";
      player.transform.localPosition = centre;
      auto& body = player.addComponent<engine::CapsuleCollider>();
      body.radius = 0.5f;
      body.center = {0, 1, 0};
      engine::SceneObject& chest = eng.createObject("Chest", &player);
      chest.transform.localPosition = {0, 1.2f, 0};
      engine::SceneObject* corners[4];
      for (int k = 0; k < 4; ++k) {
        corners[k] = &eng.createObject("Corner");
        corners[k]->transform.localPosition = centre + glm::vec3(k % 2 ? 15 : -15, 0, k / 2 ? 15 : -15);
      }
      for (int i = 0; i < kPerCell && made < soldierCount; ++i, ++made) {
        const int role = i % 3;  // 0 attack, 1 chase, 2 patrol
        const float angle = 6.2831853f * static_cast<float>(i) / kPerCell;
        const float radius = role == 0 ? 8.0f : role == 1 ? 22.0f : 12.0f;
        const glm::vec3 at = centre + radius * glm::vec3(std::cos(angle), 0, std::sin(angle));
        engine::SceneObject* s = eng.instantiate(*soldierT, at, glm::quat(1, 0, 0, 0));
        auto* e = s->getComponent<game::Enemy>();
        e->FPS_Player = &player;
        e->attackLookAtTarget = &player;
        e->actionCamTarget = s;
        for (const char* eye : {"Eye1", "Eye2", "Eye"})
          s->findChild(eye)->getComponent<game::LookAtObject>()->target = &chest;
        if (role == 1) e->runSpeed = 0.2f;
        e->AllDestinations.clear();
        for (int k = 0; k < 4; ++k) e->AllDestinations.emplace_back(corners[(k + i) % 4]);
        auto* gun = s->findChild("Hand/Gun/Muzzle")->getComponent<game::MuzzleFlashControl>();
        if (flashes) gun->muzzleFlashPrefab.ptr = flashT;
        soldiers.push_back(e);
        guns.push_back(gun);
      }
    }
    eng.step();  // first-active steps; the navigation mesh is cut before them
    for (size_t i = 0; i < soldiers.size(); ++i)
      if (i % kPerCell % 3 != 2) soldiers[i]->onPlayerSeen();
    for (int i = 0; i < 120; ++i) eng.step();  // into the steady mix
    split = {};
  }
  ~Mission() { engine::setHost(nullptr); }

  struct Mix {
    int patrol = 0, chase = 0, attack = 0;
  };
  [[nodiscard]] Mix mix() const {
    Mix m;
    for (auto* e : soldiers) {
      switch (e->enemyCurrentState) {
        case game::Enemy::currentState::Idle: ++m.patrol; break;
        case game::Enemy::currentState::Chasing: ++m.chase; break;
        default: ++m.attack; break;
      }
    }
    return m;
  }
};

void BM_MissionFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool flashes = state.range(1) != 0;
  Mission m(n, flashes);
  auto& physics = engine::Physics::of(m.eng);
  const auto rays0 = physics.world().raycastCount();
  const size_t objects0 = m.eng.objects().size();
  long allocs = 0;
  size_t flashObjects = 0;
  double total = 0;
  for (auto _ : state) {
    const long a0 = g_allocations.load(std::memory_order_relaxed);
    const auto t0 = Clock::now();
    m.eng.step();
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    allocs += g_allocations.load(std::memory_order_relaxed) - a0;
    flashObjects += m.eng.objects().size() - std::min(m.eng.objects().size(), objects0);
  }
  const double frames = static_cast<double>(state.iterations());
  const double perSoldier = 1e6 / (frames * n);  // microseconds per soldier and frame
  const auto mix = m.mix();
  state.counters["us/soldier"] = total * perSoldier;
  state.counters["physics"] = m.split.physics * perSoldier;
  state.counters["update"] = m.split.update * perSoldier;
  state.counters["nav"] = m.split.nav * perSoldier;
  state.counters["anim"] = m.split.anim * perSoldier;
  state.counters["rays/frame"] = static_cast<double>(physics.world().raycastCount() - rays0) / frames;
  state.counters["allocs/frame"] = static_cast<double>(allocs) / frames;
  state.counters["flashes live"] = static_cast<double>(flashObjects) / frames;
  state.counters["update comps"] = static_cast<double>(m.eng.lifecycle.count(engine::Step::Update));
  state.counters["patrol"] = mix.patrol;
  state.counters["chase"] = mix.chase;
  state.counters["attack"] = mix.attack;
}
BENCHMARK(BM_MissionFrame)
    ->ArgsProduct({{50, 1000}, {0, 1}})
    ->ArgNames({"soldiers", "flashes"})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// The engine's share of the update step: the same number of live per-frame components as the
// soldiers have, each doing nothing.
struct Idle : engine::Component {
  int ticks = 0;
  void update() override { ++ticks; }
};

void BM_DispatchOnly(benchmark::State& state) {
  engine::log::setEcho(false);
  const int n = static_cast<int>(state.range(0));
  engine::Engine eng;
  for (int i = 0; i < n; ++i) eng.createObject("o").addComponent<Idle>();
  eng.step();
  double total = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    eng.step();
    total += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["us/component"] = 1e6 * total / (static_cast<double>(state.iterations()) * n);
}
BENCHMARK(BM_DispatchOnly)->Arg(300)->Arg(6000)->Unit(benchmark::kMicrosecond);

// One sight ray of an attacking soldier in the 1,000-soldier level.
void BM_SightRay(benchmark::State& state) {
  Mission m(1000, false);
  auto& physics = engine::Physics::of(m.eng);
  game::Enemy* e = m.soldiers.front();
  engine::SceneObject* eye = e->m_raycastObject1.get();
  int hits = 0;
  for (auto _ : state) {
    auto hit = physics.raycast(eye->transform.position(), eye->transform.forward(), e->attackDistance + 5);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SightRay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
