// A frame of the biggest mission in the desktop window at 1280 x 720, drawn to its end
// (glFinish), on whatever GL the machine has; SDL's offscreen driver on Mesa's software
// renderer unless SDL_VIDEODRIVER says otherwise. "Biggest": the mission scene of the build
// list with the most objects once running; without mission scenes, the window tests' mission
// fixture; OUTPOST_BENCH_SCENE names another scene of the build list (8_Mission5, 2_Menu). OUTPOST_ASSETS
// picks another assets directory; OUTPOST_TRACE_HEAP=1 prints the call stack of each allocation of the measured frames. The game runs 10 s first, so that the mission is in play (HUD, radar, soldiers).
#include "AllocCounter.h"
#include "app/desktop/Desktop.h"
#include "engine/core/Host.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "kits/adnetworks/EngineHook.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Mission {
  std::string assets, scene;
  size_t objects = 0;
};

std::unique_ptr<engine::Engine> makeEngine(const std::string& assets) {
  engine::EngineConfig cfg;
  cfg.assetsDir = assets;
  cfg.screenWidth = 1280;
  cfg.screenHeight = 720;
  auto eng = std::make_unique<engine::Engine>(cfg);
  adnetworks::attachToEngine(*eng);
  std::string error;
  if (!eng->scenes().loadBuildList(assets, error)) return nullptr;
  return eng;
}

Mission missionToDraw() {
  Mission best{std::string(OUTPOST_FIXTURES_DIR) + "/desktop", "Outpost", 0};
  const char* env = std::getenv("OUTPOST_ASSETS");
  const std::string assets = env && *env ? env : OUTPOST_ASSETS_DIR;
  auto eng = makeEngine(assets);
  if (!eng) return best;
  if (const char* named = std::getenv("OUTPOST_BENCH_SCENE"); named && *named) return {assets, named, 0};
  for (const engine::BuildEntry& e : eng->scenes().buildList()) {
    if (e.name.find("Mission") == std::string::npos || e.name.find("Selection") != std::string::npos) continue;
    if (!eng->scenes().switchTo(e.name)) continue;
    eng->run(2);
    if (eng->objects().size() > best.objects) best = {assets, e.name, eng->objects().size()};
  }
  return best;
}

void BM_MissionFrame(benchmark::State& state) {
  engine::log::setEcho(std::getenv("OUTPOST_BENCH_LOG") != nullptr);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::setHost(engine::makeNoHost());
  const Mission m = missionToDraw();
  auto eng = makeEngine(m.assets);
  outpost::desktop::WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.fixedFrameTime = 1.0 / 60;
  o.showFrameTime = true;
  o.quality = static_cast<int>(state.range(0));  // picture quality: 2 high (the sun's shadows), 0 low
  std::string error;
  auto window = outpost::desktop::Desktop::open(o, error);
  if (!eng || !window || !eng->scenes().switchTo(m.scene)) {
    state.SkipWithError(("no window or no scene: " + error).c_str());
    return;
  }
  for (int i = 0; i < 600; ++i) window->frame(*eng);
  window->resetTimes();
  const long allocations = bench::allocations();
  bench::g_traceHeap = std::getenv("OUTPOST_TRACE_HEAP") != nullptr;
  for (auto _ : state)
    if (!window->frame(*eng)) break;
  bench::g_traceHeap = false;
  const long allocated = bench::allocations() - allocations;
  const auto& t = window->times();
  const auto n = static_cast<double>(std::max(t.frames, 1L));
  state.counters["draw_ms"] = t.draw * 1000 / n;
  state.counters["world_ms"] = t.world * 1000 / n;
  state.counters["step_ms"] = t.step * 1000 / n;
  state.counters["gather_ms"] = t.gather * 1000 / n;  // main-thread CPU; the CPU column is the main thread's whole frame
  state.counters["objects"] = static_cast<double>(eng->objects().size());
  // Our own code's: Mesa is C and allocates with malloc, which this does not count.
  state.counters["allocs/frame"] = static_cast<double>(allocated) / n;
  state.SetLabel(m.scene + " at " + std::to_string(window->width()) + "x" + std::to_string(window->height()) +
                 (o.quality >= 2 ? ", high quality" : o.quality == 1 ? ", medium quality" : ", low quality"));
  eng.reset();
  window.reset();
}
BENCHMARK(BM_MissionFrame)->ArgName("quality")->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
