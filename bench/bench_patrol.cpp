// Agents on patrol, beside bench_soldiers' mission mix: N navigation agents walking at 1.4 m/s
// to random points of a 200 x 200 m ground among 300 static boxes (seed 7), each choosing a new
// point once within 1 m of the last, and each casting two sight rays a frame from its eyes
// towards a fixed player point. Microseconds per agent and frame for N = 100, 1,000 and 10,000,
// with navigation's share (the crowd and the agents' objects) apart from the rest (the agents'
// steps with their rays, physics, dispatch); under callgrind (scripts/bench.sh) the frames are counted in instructions.
//
// BM_PatrolNearPost reads "random patrol points within 1 unit" the other way: each agent's
// points lie within 1 m of its post (where it was put), the rule for taking the next one the same.
//
// BM_PatrolAround reads it a third way: each point is a random point of the navigation mesh
// within 1 m of where the agent stands, and the agent takes the next one when it has arrived as
// a game script asks it: no path pending and the remaining distance within its stopping
// distance (1 m, the soldiers'; the crowd's own braking stops it at that same distance).
//
// The level comes two ways with the same boxes: 300 box colliders on a box ground ("mesh:0"),
// or one mesh collider holding the ground and the boxes ("mesh:1"), as
// scene files write a level. Rays should cost about the same against both.
//
// Times on a shared machine wander: the run is repeated (OUTPOST_BENCH_RUNS, default 3, 2 at
// 10,000 agents; the engine is deterministic, frame i does the same work in every run) and each
// frame's fastest run is taken.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Callgrind.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kHalf = 100;                     // the ground runs from -100 to 100 in x and z
constexpr int kBoxes = 300;
const glm::vec3 kPlayer(0, 1.5f, 0);             // where every agent looks
constexpr float kEyeHeight = 1.6f, kEyeApart = 0.25f;

// Where the patrol points lie (the three readings above).
enum class Points { Anywhere, NearPost, AroundAgent };

// Counts of the measured frames, all agents together.
struct Tally {
  long seen = 0;     // rays that reached the player
  long targets = 0;  // destinations set
  double walked = 0; // metres walked
};

// Walks to a random point and, once it has arrived (within 1 m straight across, as the game's
// soldiers judge their patrol points, or as the agent tells it), to another; looks at the player
// with both eyes every frame.
struct Patrol : engine::Component {
  engine::NavMeshAgent* agent = nullptr;
  engine::Random* random = nullptr;
  Tally* tally = nullptr;
  engine::Physics* physics = nullptr;
  glm::vec3 target{0.0f}, last{0.0f};
  bool walking = false;
  Points points = Points::Anywhere;
  glm::vec3 post{0.0f};

  void start() override {
    physics = &engine::Physics::of(engine());
    last = transform().position();
  }
  // A uniformly random point of the disc of radius 1 m about `centre`.
  glm::vec3 inDisc(const glm::vec3& centre) {
    const float turn = random->range(0.0f, 6.2831853f), r = std::sqrt(random->range(0.0f, 1.0f));
    return centre + glm::vec3(r * std::cos(turn), 0, r * std::sin(turn));
  }
  bool arrived(const glm::vec3& at) const {
    if (points == Points::AroundAgent)
      return !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance;
    return glm::distance(glm::vec3(at.x, 0, at.z), target) < 1;
  }
  void update() override {
    const glm::vec3 at = transform().position();
    tally->walked += glm::distance(at, last);
    last = at;
    if (!walking || arrived(at)) {
      if (points == Points::AroundAgent) {
        // A point of the mesh: sent to a random point of the disc, the agent walks to the mesh
        // under it; where there is none (by a box) it is sent to another (a few tries).
        for (int tries = 0; tries < 8; ++tries) {
          const glm::vec3 q = inDisc(at);
          walking = agent->setDestination(q);
          target = agent->destination();
          if (walking && target.x == q.x && target.z == q.z) break;
        }
      } else {
        target = points == Points::NearPost
                     ? inDisc(post)
                     : glm::vec3(random->range(-kHalf + 2, kHalf - 2), 0, random->range(-kHalf + 2, kHalf - 2));
        walking = agent->setDestination(target);
      }
      ++tally->targets;
    }
    for (float side : {-kEyeApart, kEyeApart}) {
      const glm::vec3 eye = at + glm::vec3(side, kEyeHeight, 0);
      const glm::vec3 to = kPlayer - eye;
      const float distance = glm::length(to);
      if (distance > 0 && !physics->raycast(eye, to / distance, distance)) ++tally->seen;
    }
  }
};

// The level's boxes: centre, size, turn about y in degrees.
struct Box {
  glm::vec3 center, size;
  float turn;
};
std::vector<Box> levelBoxes() {
  engine::Random r(7);
  std::vector<Box> boxes;
  for (int i = 0; i < kBoxes; ++i) {
    const glm::vec3 size(r.range(1.0f, 4.0f), r.range(1.0f, 3.0f), r.range(1.0f, 4.0f));
    const glm::vec3 at(r.range(-kHalf + 5, kHalf - 5), size.y / 2, r.range(-kHalf + 5, kHalf - 5));
    boxes.push_back({at, size, r.range(0.0f, 90.0f)});
  }
  return boxes;
}

std::string num(float v) { return std::to_string(v); }

std::string levelScene(bool mesh) {
  std::string yaml = "objects:\n";
  const std::vector<Box> boxes = levelBoxes();
  if (mesh) {
    yaml += "  - name: Level\n    components:\n      - type: MeshCollider\n        boxes:\n";
    yaml += "          - [0, -0.5, 0, " + num(2 * kHalf) + ", 1, " + num(2 * kHalf) + "]\n";
    for (const Box& b : boxes)
      yaml += "          - [" + num(b.center.x) + ", " + num(b.center.y) + ", " + num(b.center.z) + ", " + num(b.size.x) +
              ", " + num(b.size.y) + ", " + num(b.size.z) + ", " + num(b.turn) + "]\n";
    return yaml;
  }
  yaml += "  - name: Ground\n    position: [0, -0.5, 0]\n    components: [{type: BoxCollider, isStatic: true, size: [" +
          num(2 * kHalf) + ", 1, " + num(2 * kHalf) + "]}]\n";
  for (const Box& b : boxes)
    yaml += "  - name: Crate\n    position: [" + num(b.center.x) + ", " + num(b.center.y) + ", " + num(b.center.z) +
            "]\n    rotation: [0, " + num(b.turn) + ", 0]\n    components: [{type: BoxCollider, isStatic: true, size: [" +
            num(b.size.x) + ", " + num(b.size.y) + ", " + num(b.size.z) + "]}]\n";
  return yaml;
}

struct Level {
  engine::Engine eng;
  engine::Random random{7};
  Tally tally;
  Clock::time_point navBegin, navEnd;
  double nav = 0;  // seconds navigation took in the last frame

  Level(int agents, bool mesh, Points points) {
    engine::log::setEcho(false);
    // Markers placed just before and after navigation's own place in the frame.
    constexpr int kNav = engine::system_order::kNavigation;
    eng.addSystem(engine::FramePhase::AfterUpdate, kNav - 1, [this] { navBegin = Clock::now(); });
    engine::Navigation::of(eng);
    eng.addSystem(engine::FramePhase::AfterUpdate, kNav + 1, [this] {
      navEnd = Clock::now();
      nav = std::chrono::duration<double>(navEnd - navBegin).count();
    });
    std::vector<std::string> faults;
    if (!eng.scenes().addScene("Patrol", levelScene(mesh), faults) || !eng.scenes().switchTo("Patrol")) {
      for (auto& f : faults) engine::log::error(f);
      std::abort();
    }
    for (int i = 0; i < agents; ++i) {
      engine::SceneObject& o = eng.createObject("Agent");
      o.transform.setLocalPosition({random.range(-kHalf + 2, kHalf - 2), 0, random.range(-kHalf + 2, kHalf - 2)});
      auto& agent = o.addComponent<engine::NavMeshAgent>();
      // The soldiers' agent (assets/templates/soldier.yaml).
      agent.speed = 1.4f;
      agent.stoppingDistance = 1;
      agent.radius = 0.4f;
      agent.height = 1.8f;
      auto& patrol = o.addComponent<Patrol>();
      patrol.agent = &agent;
      patrol.random = &random;
      patrol.tally = &tally;
      patrol.points = points;
      patrol.post = {o.transform.localPosition().x, 0, o.transform.localPosition().z};
    }
    // Into the steady walk: every agent has had its first path (64 searches a frame).
    for (int i = 0; i < 60 + agents / 64; ++i) eng.step();
  }
};

struct Run {
  std::vector<double> frames, nav;
  Tally tally;
  std::uint64_t rays = 0;
  float dt = 0;  // the frame time
};

const char* partName(Points points) {
  switch (points) {
    case Points::NearPost: return "patrol near post ";
    case Points::AroundAgent: return "patrol around ";
    default: return "patrol ";
  }
}

Run runLevel(int n, bool mesh, Points points, int frames, benchmark::State* state) {
  Level level(n, mesh, points);
  Run r;
  const auto rays0 = engine::Physics::of(level.eng).world().raycastCount();
  const Tally before = level.tally;
  auto frame = [&] {
    const auto t0 = Clock::now();
    level.eng.step();
    r.frames.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    r.nav.push_back(level.nav);
  };
  if (state) {
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    for (auto _ : *state) frame();
    const std::string part = std::string(partName(points)) + (mesh ? "mesh " : "boxes ") + std::to_string(n) + " x" +
                             std::to_string(state->iterations());
    CALLGRIND_DUMP_STATS_AT(part.c_str());
    CALLGRIND_STOP_INSTRUMENTATION;
  } else {
    for (int i = 0; i < frames; ++i) frame();
  }
  r.rays = engine::Physics::of(level.eng).world().raycastCount() - rays0;
  r.dt = level.eng.frameTime();
  r.tally = {level.tally.seen - before.seen, level.tally.targets - before.targets, level.tally.walked - before.walked};
  return r;
}

int envInt(const char* name, int fallback) {
  const char* env = std::getenv(name);
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : fallback;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void patrol(benchmark::State& state, Points points) {
  const int n = static_cast<int>(state.range(0));
  const bool mesh = state.range(1) != 0;
  std::vector<Run> runs;
  runs.push_back(runLevel(n, mesh, points, 0, &state));
  const int frames = static_cast<int>(runs.front().frames.size());
  const int count = envInt("OUTPOST_BENCH_RUNS", n >= 10000 ? 2 : 3);
  for (int i = 1; i < count; ++i) runs.push_back(runLevel(n, mesh, points, frames, nullptr));
  // Each frame's fastest run; the spread is the slowest run's median against the fastest one's.
  std::vector<double> best = runs.front().frames, nav = runs.front().nav;
  double slowest = 0, fastest = 1e9;
  for (const Run& r : runs) {
    for (size_t i = 0; i < best.size() && i < r.frames.size(); ++i) {
      best[i] = std::min(best[i], r.frames[i]);
      nav[i] = std::min(nav[i], r.nav[i]);
    }
    slowest = std::max(slowest, median(r.frames));
    fastest = std::min(fastest, median(r.frames));
  }
  const double us = 1e6 / n, frame = median(best);
  state.counters["us/agent"] = frame * us;
  state.counters["nav"] = median(nav) * us;
  state.counters["rest"] = std::max(0.0, frame - median(nav)) * us;
  state.counters["runs"] = static_cast<double>(runs.size());
  state.counters["spread"] = fastest > 0 ? slowest / fastest : 0;
  state.counters["rays/frame"] = static_cast<double>(runs.front().rays) / std::max(frames, 1);
  const Tally& t = runs.front().tally;
  state.counters["seen%"] = 100.0 * static_cast<double>(t.seen) / static_cast<double>(std::max<std::uint64_t>(runs.front().rays, 1));
  const double agentFrames = static_cast<double>(n) * std::max(frames, 1);
  state.counters["targets%"] = 100.0 * static_cast<double>(t.targets) / agentFrames;  // agent-frames that set a new point
  state.counters["m/s"] = t.walked / (agentFrames * runs.front().dt);  // the agents' mean walking speed
  bool same = true;
  for (const Run& r : runs) same = same && r.rays == runs.front().rays && r.tally.seen == t.seen && r.tally.targets == t.targets;
  if (!same) state.SetLabel("runs differ");
}
void BM_Patrol(benchmark::State& state) { patrol(state, Points::Anywhere); }
void BM_PatrolNearPost(benchmark::State& state) { patrol(state, Points::NearPost); }
void BM_PatrolAround(benchmark::State& state) { patrol(state, Points::AroundAgent); }
const bool registered = [] {
  for (auto* b : {benchmark::RegisterBenchmark("BM_Patrol", BM_Patrol),
                  benchmark::RegisterBenchmark("BM_PatrolNearPost", BM_PatrolNearPost),
                  benchmark::RegisterBenchmark("BM_PatrolAround", BM_PatrolAround)})
    b->ArgsProduct({{100, 1000, 10000}, {0, 1}})
        ->ArgNames({"agents", "mesh"})
        ->Iterations(envInt("OUTPOST_BENCH_FRAMES", 200))
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
