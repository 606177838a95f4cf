// Physics and navigation costs on a mission-sized level: ray casts, trigger steps, crowd updates
// with 1,000 and 10,000 agents, and the navigation mesh build. Heap allocations per iteration are
// counted by replacing the global allocator of this program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"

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

using namespace engine;

constexpr float kHalfSize = 100.0f;  // a 200 m square mission area
constexpr int kBuildings = 160;
constexpr float kFrame = 1.0f / 60.0f;
const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

struct Level {
  LevelGeometry geometry;  // floor triangles, buildings and crates as solid boxes
};

// A square mission area `half` metres from its centre to each side: a floor, perimeter walls and
// buildings and crates as solid boxes, 160 of them on a 200 m square (fewer on smaller ones).
Level makeLevel(float half) {
  Level lv;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-half + 8.0f, half - 8.0f), size(1.0f, 6.0f), height(0.6f, 8.0f),
      turn(0.0f, 3.14159f);
  lv.geometry.triangles.addFloor({0, 0, 0}, half, half);
  const int buildings = static_cast<int>(kBuildings * (half * half) / (kHalfSize * kHalfSize));
  for (int i = 0; i < buildings; ++i) {
    const glm::vec3 box(size(rng), height(rng) * 0.5f, size(rng));
    lv.geometry.addBox({pos(rng), box.y, pos(rng)}, box, glm::angleAxis(turn(rng), glm::vec3(0, 1, 0)));
  }
  lv.geometry.addBox({0, 2, half}, {half, 2, 0.5f});
  lv.geometry.addBox({0, 2, -half}, {half, 2, 0.5f});
  lv.geometry.addBox({half, 2, 0}, {0.5f, 2, half});
  lv.geometry.addBox({-half, 2, 0}, {0.5f, 2, half});
  return lv;
}

const Level& level() {
  static const Level l = makeLevel(kHalfSize);
  return l;
}

// The level as a scene gives it to physics: the floor as a mesh, buildings as box colliders, and
// soldiers (a body capsule, a head sphere, a sighting volume each).
struct PhysicsLevel {
  PhysicsWorld world;
  std::vector<ColliderId> soldiers;
  explicit PhysicsLevel(int soldierCount) {
    const Level& lv = level();
    ColliderDesc floor;
    floor.shape = Shape::triangles(lv.geometry.triangles);
    floor.motion = Motion::Static;
    world.addCollider(floor, {0, 0, 0}, kNoTurn);
    for (const SolidBox& b : lv.geometry.boxes) {
      ColliderDesc d;
      d.shape = Shape::box(b.halfExtents);
      d.motion = Motion::Static;
      world.addCollider(d, b.center, b.rotation);
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-kHalfSize + 2.0f, kHalfSize - 2.0f);
    for (int i = 0; i < soldierCount; ++i) {
      const glm::vec3 at(pos(rng), 0.0f, pos(rng));
      ColliderDesc body;
      body.shape = Shape::capsule(0.35f, 1.8f);
      body.center = {0, 0.9f, 0};
      soldiers.push_back(world.addCollider(body, at, kNoTurn));
      ColliderDesc head;
      head.shape = Shape::sphere(0.15f);
      head.center = {0, 1.7f, 0};
      world.addCollider(head, at, kNoTurn);
      ColliderDesc volume;
      volume.shape = Shape::box({4.0f, 2.0f, 6.0f});
      volume.isTrigger = true;
      volume.center = {0, 1.0f, 4.0f};
      world.addCollider(volume, at, kNoTurn);
    }
    for (int i = 0; i < 4; ++i) world.step(kFrame);  // as the first frames of a scene do
  }
};

void BM_RayCast(benchmark::State& state) {
  PhysicsLevel scene(static_cast<int>(state.range(1)));
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(-kHalfSize, kHalfSize), angle(0.0f, 6.2831f);
  std::vector<std::pair<glm::vec3, glm::vec3>> rays(4096);
  for (auto& r : rays) {
    const float a = angle(rng);
    r = {{pos(rng), 1.5f, pos(rng)}, {std::cos(a), -0.02f, std::sin(a)}};
  }
  const float length = static_cast<float>(state.range(0));
  std::size_t i = 0, hits = 0;
  for (const auto& r : rays) benchmark::DoNotOptimize(scene.world.raycast(r.first, r.second, length));
  const long before = g_allocations.load();
  for (auto _ : state) {
    const auto& r = rays[i++ & 4095];
    const auto hit = scene.world.raycast(r.first, r.second, length);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["allocs/ray"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayCast)->Args({20, 0})->Args({20, 1000})->Args({50, 1000});

// One physics step with every soldier moved: bounds updates, trigger narrow phase, entries.
void BM_PhysicsStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PhysicsLevel scene(n);
  std::vector<glm::vec3> at(scene.soldiers.size());
  for (std::size_t k = 0; k < at.size(); ++k) at[k] = scene.world.transform(scene.soldiers[k]).position;
  // Each soldier is three colliders; move all three as its object moves, to and fro.
  long frame = 0;
  auto stepAll = [&] {
    const float dx = (frame++ & 1) ? 0.05f : -0.05f;
    for (std::size_t k = 0; k < at.size(); ++k) {
      at[k].x += dx;
      const ColliderId body = scene.soldiers[k];
      for (std::uint32_t c = 0; c < 3; ++c) scene.world.setTransform({body.index + c, body.generation}, at[k], kNoTurn);
    }
    scene.world.step(kFrame);
    benchmark::DoNotOptimize(scene.world.triggerEntries().size());
  };
  for (int i = 0; i < 8; ++i) stepAll();  // lists and pair tables reach their size
  const long before = g_allocations.load();
  for (auto _ : state) stepAll();
  state.counters["s/soldier"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs/step"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Argument: the side of the square level in metres.
void BM_NavMeshBuild(benchmark::State& state) {
  const Level lv = makeLevel(static_cast<float>(state.range(0)) * 0.5f);
  NavWorld nav;
  for (auto _ : state) benchmark::DoNotOptimize(nav.build(lv.geometry));
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavMeshBuild)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Agents walking between random points of the level; an agent that arrives is sent on, so the
// update includes the path searches of a busy level.
void BM_CrowdUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto avoidance = static_cast<Avoidance>(state.range(1));
  NavWorldSettings settings;
  settings.maxAgents = 10000;
  NavWorld nav(settings);
  nav.build(level().geometry);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(-kHalfSize + 2.0f, kHalfSize - 2.0f);
  auto somewhere = [&] {
    for (;;)
      if (auto p = nav.nearestPoint({pos(rng), 0, pos(rng)}, 0.5f)) return *p;
  };
  AgentParams params;
  params.speed = 3.5f;
  params.stoppingDistance = 1.0f;
  params.avoidance = avoidance;
  std::vector<AgentId> agents;
  for (int i = 0; i < n; ++i) {
    agents.push_back(nav.addAgent(somewhere(), params));
    nav.setDestination(agents.back(), somewhere());
  }
  for (int i = 0; i < 120; ++i) nav.update(kFrame);  // searches done, everyone walking

  std::vector<glm::vec3> goals(agents.size());
  for (auto& g : goals) g = somewhere();
  std::size_t next = 0, resent = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    // A few arrivals per frame get new destinations, as patrols do.
    for (int k = 0; k < 8; ++k) {
      const std::size_t a = next++ % agents.size();
      if (nav.remainingDistance(agents[a]) < 1.5f) {
        nav.setDestination(agents[a], goals[a]);
        ++resent;
      }
    }
    nav.update(kFrame);
  }
  state.counters["s/agent"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs/update"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["resent"] = static_cast<double>(resent);
}
BENCHMARK(BM_CrowdUpdate)
    ->Args({1000, static_cast<int>(Avoidance::High)})
    ->Args({1000, static_cast<int>(Avoidance::Low)})
    ->Args({10000, static_cast<int>(Avoidance::High)})
    ->Args({10000, static_cast<int>(Avoidance::Low)})
    ->Args({10000, static_cast<int>(Avoidance::None)})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine::log::setEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
