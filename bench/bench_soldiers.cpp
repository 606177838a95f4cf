// Mission frames with 10, 100, 1,000 and 10,000 enemy soldiers in a mix of patrol, chase and
// attack: the frame's cost per soldier, split into engine dispatch, game logic, physics (the
// step with its triggers, and the soldiers' sight rays) and navigation, and the heap
// allocations per frame. Only muzzle flashes may allocate; the "flashes off" runs give the guns
// no flash template.
//
// The yardstick, in the same run: a plain hand-written loop doing the same work over the same
// data without engine or game, over frames recorded after the measured ones: the colliders moved
// as each frame moved them and the physics world stepped, the very rays the soldiers cast in that
// frame, the crowd updated and every agent's position read. What a frame costs beyond it is the
// engine's and the game's own ("own%"). Times on a shared machine wander; under callgrind
// (scripts/bench.sh --instructions) the frames and the yardstick are counted in instructions.
//
// The level is a grid of 40 m squares. Each square holds a stand-in player (tagged "Player",
// with a body) and twelve soldiers: four attack it from a ring of 8 m, four chase it from 22 m at
// a crawl (so they stay chasing for the whole run) and four patrol between the square's corners.
#include "MallocCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Callgrind.h"

#include "engine/anim/Animator.h"
#include "engine/core/Host.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Callback.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LookAtObject.h"
#include "game/enemies/MuzzleFlashControl.h"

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

// Where a frame's time goes, measured by marker systems around the engine's own ones: the
// physics step (colliders, triggers), the per-frame steps (game logic with its sight rays),
// navigation, the animators, and the delayed calls with the late steps. One entry per frame.
struct Phases {
  double physics = 0, update = 0, nav = 0, anim = 0, late = 0;
};
struct Split {
  Clock::time_point physicsBegin, physicsEnd, animBegin, navBegin, navEnd, lateEnd;
  std::vector<Phases> frames;
  bool recording = false;
  void add() {
    if (!recording) return;
    auto s = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    frames.push_back({s(physicsBegin, physicsEnd), s(physicsEnd, animBegin), s(navBegin, navEnd), s(animBegin, navBegin),
                      s(navEnd, lateEnd)});
  }
};

struct Mission {
  engine::Engine eng;
  Split split;
  std::vector<game::Enemy*> soldiers;
  std::vector<game::MuzzleFlashControl*> guns;

  Mission(int soldierCount, bool flashes) {
    engine::log::setEcho(false);
    engine::setHost(engine::makeRecordingHost());
    const int cells = (soldierCount + kPerCell - 1) / kPerCell;
    int side = 1;
    while (side * side < cells) ++side;
    const float half = side * kCell * 0.5f;

    // Markers placed just before and after the systems they time.
    namespace order = engine::system_order;
    using engine::FramePhase;
    eng.addSystem(FramePhase::Physics, order::kPhysics - 1, [this] { split.physicsBegin = Clock::now(); });
    eng.addSystem(FramePhase::Physics, order::kPhysics + 1, [this] { split.physicsEnd = Clock::now(); });
    eng.addSystem(FramePhase::AfterUpdate, order::kAnimators - 1, [this] { split.animBegin = Clock::now(); });
    eng.addSystem(FramePhase::AfterUpdate, order::kNavigation - 1, [this] { split.navBegin = Clock::now(); });
    eng.addSystem(FramePhase::AfterUpdate, order::kNavigation + 1, [this] { split.navEnd = Clock::now(); });
    engine::Physics::of(eng);
    engine::Navigation::of(eng);
    eng.service<engine::AnimatorSystem>();
    eng.addSystem(FramePhase::AfterLateUpdate, 0, [this] {
      split.lateEnd = Clock::now();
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
      player.transform.setLocalPosition(centre);
      auto& body = player.addComponent<engine::CapsuleCollider>();
      body.radius = 0.5f;
      body.center = {0, 1, 0};
      engine::SceneObject& chest = eng.createObject("Chest", &player);
      chest.transform.setLocalPosition({0, 1.2f, 0});
      engine::SceneObject* corners[4];
      for (int k = 0; k < 4; ++k) {
        corners[k] = &eng.createObject("Corner");
        corners[k]->transform.setLocalPosition(centre + glm::vec3(k % 2 ? 15 : -15, 0, k / 2 ? 15 : -15));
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

// What one engine dispatch of a per-frame step costs: empty components, as many as a big level
// has, stepped through the lifecycle alone. Measured once per run.
struct Idle : engine::Component {
  int ticks = 0;
  void update() override { ++ticks; }
};

double dispatchSeconds() {
  static const double each = [] {
    engine::Engine eng;
    const int n = 20000;
    for (int i = 0; i < n; ++i) eng.createObject("o").addComponent<Idle>();
    eng.step();
    for (int i = 0; i < 20; ++i) eng.lifecycle.run(engine::Step::Update);
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
      const auto t0 = Clock::now();
      for (int i = 0; i < 20; ++i) eng.lifecycle.run(engine::Step::Update);
      best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / (20.0 * n));
    }
    return best;
  }();
  return each;
}

// Component callbacks the engine makes in a frame (counted by the callback probe).
long g_callbacks = 0;
void countCallback(const engine::Component&, std::string_view) { ++g_callbacks; }

// The yardstick loop's data, recorded over a run of frames: where the moving colliders stood
// before and after each frame, the rays each frame cast, the agents of the crowd.
struct Plain {
  std::vector<engine::ColliderId> bodies;
  std::vector<std::vector<engine::Pose>> poses;          // [frame + 1][body]; [0] before the first
  std::vector<std::vector<engine::RecordedRay>> rays;    // [frame]
  std::vector<engine::AgentId> agents;
  std::vector<glm::vec3> positions;
};

Plain plainData(Mission& m, int frames) {
  Plain p;
  auto& physics = engine::Physics::of(m.eng);
  auto& world = physics.world();
  for (const engine::Ref<engine::Collider>& c : physics.colliders())
    if (c && !c->isStatic && world.contains(c->id())) p.bodies.push_back(c->id());
  auto poses = [&] {
    std::vector<engine::Pose> at;
    at.reserve(p.bodies.size());
    for (engine::ColliderId id : p.bodies) at.push_back(world.transform(id));
    return at;
  };
  p.poses.push_back(poses());
  for (int f = 0; f < frames; ++f) {
    p.rays.emplace_back();
    physics.recordRays(&p.rays.back());
    m.eng.step();
    physics.recordRays(nullptr);
    p.poses.push_back(poses());
  }
  for (auto* e : m.soldiers)
    if (auto* a = e->getComponent<engine::NavMeshAgent>(); a && a->isActiveAndEnabled()) p.agents.push_back(a->id());
  p.positions.resize(p.agents.size());
  return p;
}

// The recorded frames' work done by hand, frame after frame from where the first began: the
// colliders moved as the frame moved them and the world stepped, the frame's rays, the crowd
// updated and every agent's position read. Seconds each frame took.
std::vector<double> plainFrames(Mission& m, Plain& p) {
  auto& world = engine::Physics::of(m.eng).world();
  auto& nav = engine::Navigation::of(m.eng).world();
  const float dt = m.eng.frameTime();
  for (size_t b = 0; b < p.bodies.size(); ++b) world.setTransform(p.bodies[b], p.poses[0][b].position, p.poses[0][b].rotation);
  world.step(dt);
  std::vector<double> times;
  int hits = 0;
  for (size_t f = 0; f < p.rays.size(); ++f) {
    const auto t0 = Clock::now();
    const auto& at = p.poses[f + 1];
    for (size_t b = 0; b < p.bodies.size(); ++b) world.setTransform(p.bodies[b], at[b].position, at[b].rotation);
    world.step(dt);
    for (const auto& ray : p.rays[f])
      hits += world.raycast(ray.origin, ray.direction, ray.maxDistance, ray.layerMask, ray.triggers).has_value();
    nav.update(dt);
    for (size_t i = 0; i < p.agents.size(); ++i) p.positions[i] = nav.position(p.agents[i]);
    times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  benchmark::DoNotOptimize(hits);
  benchmark::DoNotOptimize(p.positions.data());
  return times;
}

// The recorded rays alone, cast by hand (the sight rays' share of the game's step): seconds per
// frame, the fastest of a few passes.
double raysOnly(Mission& m, const Plain& p) {
  auto& world = engine::Physics::of(m.eng).world();
  double best = 1e9;
  int hits = 0;
  for (int pass = 0; pass < 3; ++pass) {
    const auto t0 = Clock::now();
    for (const auto& frame : p.rays)
      for (const auto& ray : frame)
        hits += world.raycast(ray.origin, ray.direction, ray.maxDistance, ray.layerMask, ray.triggers).has_value();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(p.rays.size()));
  }
  benchmark::DoNotOptimize(hits);
  return best;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One run of the level: its frames (timed one by one, split into phases, allocations counted),
// then the yardstick over frames recorded right after them.
struct Run {
  std::vector<double> frames, plain;
  std::vector<Phases> phases;
  long allocs = 0;
  size_t flashObjects = 0;
  std::uint64_t rays = 0;
  std::size_t followed = 0;  // colliders whose objects had moved, summed over the frames
  std::size_t colliders = 0;
  long callbacks = 0;
  double sightRays = 0;
  Mission::Mix mix;
};

// Times on a shared machine: a frame of a few milliseconds is often hit by another process or an
// interrupt. The level is deterministic (frame i does the same work in every run), so the level
// is run several times over (OUTPOST_BENCH_RUNS, default 5, 3 at 10,000 soldiers) and each
// frame's fastest run is taken, for the frames, their phases and the yardstick alike.
int missionRuns(int soldiers) {
  const char* env = std::getenv("OUTPOST_BENCH_RUNS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : soldiers >= 10000 ? 3 : 5;
}

Run runLevel(int n, bool flashes, int frameCount, benchmark::State* state) {
  Run r;
  Mission m(n, flashes);
  auto& physics = engine::Physics::of(m.eng);
  const auto rays0 = physics.world().raycastCount();
  const size_t objects0 = m.eng.objects().size();
  r.frames.reserve(static_cast<size_t>(frameCount));
  m.split.frames.reserve(static_cast<size_t>(frameCount));
  m.split.recording = true;
  const bool trace = std::getenv("OUTPOST_TRACE_HEAP") != nullptr;  // see MallocCounter.h
  auto frame = [&] {
    bench::g_traceHeap = trace;
    const long a0 = bench::heapAllocations();
    const auto t0 = Clock::now();
    m.eng.step();
    r.frames.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    r.followed += physics.followedLastStep();
    r.allocs += bench::heapAllocations() - a0;
    bench::g_traceHeap = false;
    r.flashObjects += m.eng.objects().size() - std::min(m.eng.objects().size(), objects0);
  };
  // Under callgrind (scripts/bench.sh) the first run's frames and its yardstick are counted apart:
  // instruction counts repeat on a busy machine where times do not.
  const std::string tag = std::to_string(n) + (flashes ? " flashes" : "");
  if (state) {
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    for (auto _ : *state) frame();
    const std::string part = "frames " + tag + " x" + std::to_string(state->iterations());
    CALLGRIND_DUMP_STATS_AT(part.c_str());
  } else {
    for (int i = 0; i < frameCount; ++i) frame();
  }
  m.split.recording = false;
  r.phases = std::move(m.split.frames);
  r.rays = physics.world().raycastCount() - rays0;
  r.colliders = physics.colliders().size();
  r.mix = m.mix();

  // Dispatches in one more frame, then the yardstick over the frames after it.
  g_callbacks = 0;
  engine::setCallbackProbe(countCallback);
  m.eng.step();
  engine::setCallbackProbe(nullptr);
  r.callbacks = g_callbacks;
  const int recorded = n >= 10000 ? 10 : 40;
  Plain p = plainData(m, recorded);
  if (state) CALLGRIND_ZERO_STATS;
  r.plain = plainFrames(m, p);
  if (state) {
    const std::string part = "plain " + tag + " x" + std::to_string(recorded);
    CALLGRIND_DUMP_STATS_AT(part.c_str());
    CALLGRIND_STOP_INSTRUMENTATION;
  }
  r.sightRays = raysOnly(m, p);
  return r;
}

// Each frame's fastest run.
std::vector<double> fastest(const std::vector<Run>& runs, std::vector<double> Run::*times) {
  std::vector<double> best = runs.front().*times;
  for (const Run& r : runs)
    for (size_t i = 0; i < best.size() && i < (r.*times).size(); ++i) best[i] = std::min(best[i], (r.*times)[i]);
  return best;
}
double fastestMean(const std::vector<Run>& runs, double Phases::*phase) {
  const auto& first = runs.front().phases;
  double total = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    double best = first[i].*phase;
    for (const Run& r : runs)
      if (i < r.phases.size()) best = std::min(best, r.phases[i].*phase);
    total += best;
  }
  return first.empty() ? 0 : total / static_cast<double>(first.size());
}

void BM_MissionFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool flashes = state.range(1) != 0;
  std::vector<Run> runs;
  runs.push_back(runLevel(n, flashes, static_cast<int>(state.max_iterations), &state));
  const int frameCount = static_cast<int>(runs.front().frames.size());
  for (int i = 1; i < missionRuns(n); ++i) runs.push_back(runLevel(n, flashes, frameCount, nullptr));
  const Run& first = runs.front();
  bool same = true;
  for (const Run& r : runs) same = same && r.rays == first.rays && r.callbacks == first.callbacks;

  // Per soldier and frame, in microseconds: the median of each frame's fastest run for the frame
  // and the yardstick; the phases are means of each frame's fastest run.
  const double frame = median(fastest(runs, &Run::frames));
  const double plain = median(fastest(runs, &Run::plain));
  double sightRays = first.sightRays;
  for (const Run& r : runs) sightRays = std::min(sightRays, r.sightRays);
  const double us = 1e6 / n;
  const double physicsStep = fastestMean(runs, &Phases::physics), step = fastestMean(runs, &Phases::update);
  const double navigation = fastestMean(runs, &Phases::nav), late = fastestMean(runs, &Phases::late);
  const double dispatch = static_cast<double>(first.callbacks) * dispatchSeconds();
  const double game = std::max(0.0, step + late - sightRays - dispatch);
  const double count = static_cast<double>(frameCount);
  state.counters["us/soldier"] = frame * us;
  state.counters["physics"] = (physicsStep + sightRays) * us;
  state.counters["nav"] = navigation * us;
  state.counters["game"] = game * us;
  state.counters["dispatch"] = dispatch * us;
  state.counters["engine"] = std::max(0.0, frame - physicsStep - sightRays - navigation - game) * us;
  state.counters["plain"] = plain * us;
  state.counters["own%"] = 100.0 * std::max(0.0, frame - plain) / frame;
  state.counters["rays/frame"] = static_cast<double>(first.rays) / count;
  state.counters["followed/frame"] = static_cast<double>(first.followed) / count;
  state.counters["colliders"] = static_cast<double>(first.colliders);
  state.counters["allocs/frame"] = static_cast<double>(first.allocs) / count;
  state.counters["flashes live"] = static_cast<double>(first.flashObjects) / count;
  state.counters["runs"] = static_cast<double>(runs.size());
  state.counters["patrol"] = first.mix.patrol;
  state.counters["chase"] = first.mix.chase;
  state.counters["attack"] = first.mix.attack;
  if (!same) state.SetLabel("runs differ");
}
// Frames per run: OUTPOST_BENCH_FRAMES (default 300; a smoke test or a callgrind run takes few).
int missionFrames() {
  const char* env = std::getenv("OUTPOST_BENCH_FRAMES");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 300;
}
const auto* registered = benchmark::RegisterBenchmark("BM_MissionFrame", BM_MissionFrame)
                             ->ArgsProduct({{10, 100, 1000, 10000}, {0, 1}})
                             ->ArgNames({"soldiers", "flashes"})
                             ->Iterations(missionFrames())
                             ->Unit(benchmark::kMillisecond);

// The engine's share of the update step: the same number of live per-frame components as the
// soldiers have, each doing nothing.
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
