// The five mission scenes as the campaign plays them: one whole engine frame of each mission in
// the thick of its fight (entry cut-scene over, every soldier of the first wave alerted and
// chasing or shooting, the HUD, radar and cameras live). The whole campaign's figures (simulated
// and wall time) are in the autoplay player's summary. The player is invulnerable so the fight never ends in the
// revive screen; the kit's sounds are off. Goal: a mission frame well under a millisecond.
#include "AllocCounter.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/enemies/Enemy.h"
#include "game/mission/MissionManager.h"
#include "kits/fps/FPSPlayer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const char* const kMissions[] = {"4_Mission1", "5_Mission2", "6_Mission3", "7_Mission4", "8_Mission5"};

void BM_MissionFightFrame(benchmark::State& state) {
  engine::log::setEcho(false);
  engine::setSettings(engine::Settings::inMemory());
  engine::settings().setInt("GameSound", 0);
  engine::Engine eng(engine::EngineConfig{OUTPOST_ASSETS_DIR});
  std::string error;
  eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error);
  eng.scenes().switchTo(kMissions[state.range(0)]);
  eng.step();
  auto* mission = eng.findObjectOfType<game::MissionManager>();
  if (mission && mission->playerHealthScript) mission->playerHealthScript->invulnerable = true;
  for (int i = 0; i < 7 * 60; ++i) eng.step();  // the entry cut-scene
  std::vector<game::Enemy*> soldiers;
  eng.findObjectsOfType(soldiers);
  for (auto* s : soldiers) s->onPlayerSeen();
  for (int i = 0; i < 5 * 60; ++i) eng.step();  // they close in and open fire; pools warm up
  const long before = bench::allocations();
  long frames = 0;
  for (auto _ : state) {
    eng.step();
    ++frames;
  }
  state.counters["soldiers"] = static_cast<double>(soldiers.size());
  state.counters["allocs/frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
  state.SetLabel(kMissions[state.range(0)]);
}
BENCHMARK(BM_MissionFightFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
