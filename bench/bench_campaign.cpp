// The five mission scenes as the campaign plays them:
//  - BM_MissionFightFrame: one whole engine frame of each mission in the thick of its fight (entry
//    cut-scene over, every soldier alerted and chasing or shooting, the HUD, radar and cameras
//    live; the player invulnerable so the fight never ends in the revive screen). Goal: a mission
//    frame well under a millisecond.
//  - BM_LoadMission: loading each (its scene file parsed, its objects built, its navigation mesh
//    cut). Goal: the largest within 50 ms.
//  - BM_MissionRun: 10,000 frames of each in that fight, frame by frame: the heap allocations (all
//    of them, and those of frames that copy no template: muzzle flashes and other copies aside;
//    goal 0) and the spread of frame times (p99 / p50, goal 1.5).
// Heap allocations are counted at malloc, Bullet's and Detour's included. The whole campaign's
// speed (simulated against wall time) is in the autoplay player's summary (scripts/bench.sh).
#include "MallocCounter.h"

#include "Callgrind.h"

#include "engine/core/Host.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGun.h"
#include "game/mission/MissionManager.h"
#include "kits/adnetworks/EngineHook.h"
#include "kits/fps/FPSPlayer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string>& missionNames() {
  static std::vector<std::string> names;
  return names;
}

std::unique_ptr<engine::Engine> makeEngine() {
  engine::log::setEcho(false);
  engine::setHost(engine::makeNoHost());
  engine::EngineConfig cfg;
  cfg.assetsDir = OUTPOST_ASSETS_DIR;
  auto eng = std::make_unique<engine::Engine>(cfg);  // a fresh world: settings in memory, networks unstarted
  for (auto [k, v] : {std::pair{"FIRST_TIME", 1}, {"GameSound", 1}, {"GameMusic", 1}, {"Is_Level1_Locked", 1}})
    eng->settings().setInt(k, v);
  adnetworks::attachToEngine(*eng);
  std::string error;
  if (!eng->scenes().loadBuildList(cfg.assetsDir, error)) return nullptr;
  return eng;
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_MissionFightFrame(benchmark::State& state) {
  const std::string& scene = missionNames()[static_cast<size_t>(state.range(0))];
  auto eng = makeEngine();
  if (!eng || !eng->scenes().switchTo(scene)) {
    state.SkipWithError(("cannot load " + scene).c_str());
    return;
  }
  engine::settings().setInt("GameSound", 0);  // the kit's sounds off
  eng->step();
  auto* mission = eng->findObjectOfType<game::MissionManager>();
  if (mission && mission->playerHealthScript) mission->playerHealthScript->invulnerable = true;
  for (int i = 0; i < 7 * 60; ++i) eng->step();  // the entry cut-scene
  std::vector<game::Enemy*> soldiers;
  eng->findObjectsOfType(soldiers);
  for (auto* s : soldiers) s->onPlayerSeen();
  for (int i = 0; i < 5 * 60; ++i) eng->step();  // they close in and open fire; pools warm up
  const long before = bench::heapAllocations();
  long frames = 0;
  for (auto _ : state) {
    eng->step();
    ++frames;
  }
  const long allocs = bench::heapAllocations() - before;  // read before the counters allocate
  state.counters["soldiers"] = static_cast<double>(soldiers.size());
  state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.SetLabel(scene);
}

// A fresh engine each time, so that the scene file is read and parsed again: the switch to the
// scene (parse, objects built, their creation steps) and the navigation mesh cut from its level.
void BM_LoadMission(benchmark::State& state) {
  const std::string& scene = missionNames()[static_cast<size_t>(state.range(0))];
  size_t objects = 0;
  int polygons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto eng = makeEngine();
    if (!eng) {
      state.SkipWithError("cannot read the build list");
      return;
    }
    state.ResumeTiming();
    if (!eng->scenes().switchTo(scene)) {
      state.SkipWithError(("cannot load " + scene).c_str());
      return;
    }
    engine::Navigation::of(*eng).build();
    state.PauseTiming();
    objects = eng->objects().size();
    polygons = engine::Navigation::of(*eng).world().polygonCount();
    eng.reset();
    state.ResumeTiming();
  }
  state.SetLabel(scene);
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["polygons"] = polygons;
}

// Frames per mission run: OUTPOST_BENCH_FRAMES (default 10,000; a smoke test takes few).
int runFrames() {
  const char* env = std::getenv("OUTPOST_BENCH_FRAMES");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 10000;
}

struct Run {
  std::vector<double> wall, cpu;  // per frame, seconds
  long allocs = 0, steadyAllocs = 0, copyFrames = 0;
  size_t soldiers = 0;
  bool inPlay = false;
  bool loaded = false;
};

// One mission from its start: past the entry cut-scene into play, every soldier sent at the
// player (invulnerable), 1,200 frames for all of them to come up and fight, then `frames`
// frames measured one by one.
Run playMission(const std::string& scene, bool flashes, int frames) {
  Run r;
  auto eng = makeEngine();
  if (!eng || !eng->scenes().switchTo(scene)) return r;
  r.loaded = true;
  for (int i = 0; i < 600; ++i) {
    eng->step();
    if (auto* m = eng->findObjectOfType<game::MissionManager>();
        m && m->CurrentMissionState == game::MissionManager::MissionState::Playing)
      break;
  }
  if (auto* player = eng->findObjectOfType<kits::fps::FPSPlayer>()) player->invulnerable = true;
  std::vector<game::Enemy*> soldiers;
  eng->findObjectsOfType(soldiers);
  r.soldiers = soldiers.size();
  for (auto* s : soldiers) s->onPlayerSeen();
  if (!flashes) {
    std::vector<game::EnemyGun*> guns;
    eng->findObjectsOfType(guns);
    for (auto* g : guns) g->muzzleFlashPrefab.ptr = nullptr;
  }
  for (int i = 0; i < 1200; ++i) eng->step();
  // Under callgrind: each of the first OUTPOST_PROFILE_FRAMES frames counted on its own, to
  // find what a slow frame does that the others do not.
  const char* perFrame = std::getenv("OUTPOST_PROFILE_FRAMES");
  for (int i = 0, n = perFrame ? std::atoi(perFrame) : 0; i < n; ++i) {
    CALLGRIND_ZERO_STATS;
    eng->step();
    const std::string part = "frame " + std::to_string(i);
    CALLGRIND_DUMP_STATS_AT(part.c_str());
  }
  r.wall.reserve(static_cast<size_t>(frames));
  r.cpu.reserve(static_cast<size_t>(frames));
  const bool trace = std::getenv("OUTPOST_TRACE_HEAP") != nullptr;
  for (int f = 0; f < frames; ++f) {
    bench::g_traceHeap = trace;
    const long a0 = bench::heapAllocations();
    const std::uint64_t made0 = eng->objectsMade();
    const double c0 = threadSeconds();
    const auto t0 = Clock::now();
    eng->step();
    r.wall.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    r.cpu.push_back(threadSeconds() - c0);
    const long a = bench::heapAllocations() - a0;
    bench::g_traceHeap = false;
    r.allocs += a;
    if (eng->objectsMade() != made0) ++r.copyFrames;
    else r.steadyAllocs += a;
  }
  const auto* m = eng->findObjectOfType<game::MissionManager>();
  r.inPlay = m && m->CurrentMissionState == game::MissionManager::MissionState::Playing;
  return r;
}

// The spread of frame times: a frame of these missions takes some 20 us, so a timer interrupt
// or another process on the core doubles the one it lands in. The run is repeated (the engine is
// deterministic: frame i does the same work in every run) and each frame's fastest run is taken,
// which leaves the frame's own cost. The first run's raw spread is reported beside it.
void BM_MissionRun(benchmark::State& state) {
  const std::string& scene = missionNames()[static_cast<size_t>(state.range(0))];
  const bool flashes = state.range(1) != 0;
  const char* runsEnv = std::getenv("OUTPOST_BENCH_RUNS");
  const int runs = std::max(1, runsEnv ? std::atoi(runsEnv) : 5);
  std::vector<Run> all;
  for (auto _ : state)
    for (int i = 0; i < runs; ++i) all.push_back(playMission(scene, flashes, runFrames()));
  if (all.empty() || !all.front().loaded) {
    state.SkipWithError(("cannot load " + scene).c_str());
    return;
  }
  const Run& first = all.front();
  std::vector<double> wall = first.wall, cpu = first.cpu;
  bool same = true;
  for (const Run& r : all) {
    same = same && r.copyFrames == first.copyFrames && r.wall.size() == first.wall.size();
    for (size_t i = 0; i < std::min(wall.size(), r.wall.size()); ++i) {
      wall[i] = std::min(wall[i], r.wall[i]);
      cpu[i] = std::min(cpu[i], r.cpu[i]);
    }
  }
  if (const char* dump = std::getenv("DUMP_FRAMES")) {
    FILE* f = std::fopen(dump, "w");
    for (size_t i = 0; i < wall.size(); ++i)
      std::fprintf(f, "%zu %.3f %.3f %.3f\n", i, 1e6 * first.wall[i], 1e6 * wall[i], 1e6 * cpu[i]);
    std::fclose(f);
  }
  state.SetLabel(scene + (first.inPlay ? ", in play" : ", NOT in play") + (same ? "" : ", runs differ"));
  const double p50 = percentile(wall, 0.5), p99 = percentile(wall, 0.99);
  const double raw50 = percentile(first.wall, 0.5), raw99 = percentile(first.wall, 0.99);
  const double c50 = percentile(cpu, 0.5), c99 = percentile(cpu, 0.99);
  state.counters["soldiers"] = static_cast<double>(first.soldiers);
  state.counters["allocs"] = static_cast<double>(first.allocs);
  state.counters["steady allocs"] = static_cast<double>(first.steadyAllocs);
  state.counters["copy frames"] = static_cast<double>(first.copyFrames);
  state.counters["p50 us"] = 1e6 * p50;
  state.counters["p99 us"] = 1e6 * p99;
  state.counters["p99/p50"] = p50 > 0 ? p99 / p50 : 0;
  state.counters["cpu p99/p50"] = c50 > 0 ? c99 / c50 : 0;
  state.counters["raw p99/p50"] = raw50 > 0 ? raw99 / raw50 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::log::setEcho(false);
  benchmark::Initialize(&argc, argv);
  {
    auto eng = makeEngine();
    if (eng)
      for (const auto& e : eng->scenes().buildList())
        if (e.name.size() > 9 && e.name.find("_Mission") != std::string::npos &&
            e.name.find("Selection") == std::string::npos)
          missionNames().push_back(e.name);
  }
  const int n = static_cast<int>(missionNames().size());
  for (int i = 0; i < n; ++i)
    benchmark::RegisterBenchmark(("BM_MissionFightFrame/" + missionNames()[static_cast<size_t>(i)]).c_str(),
                                 BM_MissionFightFrame)
        ->Arg(i)
        ->Unit(benchmark::kMicrosecond);
  for (int i = 0; i < n; ++i) {
    benchmark::RegisterBenchmark(("BM_LoadMission/" + missionNames()[static_cast<size_t>(i)]).c_str(), BM_LoadMission)
        ->Arg(i)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    for (int flashes : {0, 1})
      benchmark::RegisterBenchmark(
          ("BM_MissionRun/" + missionNames()[static_cast<size_t>(i)] + (flashes ? "/flashes" : "/no_flashes")).c_str(),
          BM_MissionRun)
          ->Args({i, flashes})
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  engine::setHost(nullptr);
  return 0;
}
