// The HUD's per-frame cost: a mission frame with the radar over many enemies, the minimap, the
// menu music and a fade; and a frame of the kit's open pause menu. Both must allocate nothing
// once running.
#include "AllocCounter.h"

#include "engine/core/Host.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/Gui.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "kits/fps/FPSPlayer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds the scene text: the fixed HUD objects first, then one bare tagged object per enemy, whose
// tag is one of the two in the radar's EnemyTag list.
std::string hudScene(int enemies) {
  std::string s = R"(
objects:
  - name: Player
    components:
      - type: RadarSystemNew
        Player: Player
        PositionAlignment: RightTop
        MapRotation: true
        EnemyTag: [Enemy, Villain]
        Navtexture: [{name: EnemyIcon, size: [16, 16]}, {name: VillainIcon, size: [24, 24]}]
        NavBG: {name: RadarBackground, size: [256, 256]}
        NavCompass: {name: RadarCompass, size: [64, 64]}
  - name: Minimap
    components: [{type: MinimapDisplay, minimapTexture: MinimapRenderTexture, minimapMaterial: MinimapMask}]
  - name: MenuMusic
    components:
      - {type: MenuMusic, mSource: "MenuMusic:AudioSource"}
      - {type: AudioSource, clip: MenuMusic, loop: true, playOnAwake: true, spatial: false}
  - name: Fade
    components: [{type: fadeOUT, fadeOutTexture: FadeBlack}]
)";
  // Every tenth enemy, from E0 on, is a Villain. The multipliers scatter them over -80 to 79
  // without a random generator, so each run has the same scene: E5 gets x = 185 % 160 - 80 = -55
  // and z = 265 % 160 - 80 = 25. Positions repeat after 160 enemies.
  for (int i = 0; i < enemies; ++i)
    s += "  - {name: E" + std::to_string(i) + ", tag: " + (i % 10 ? "Enemy" : "Villain") + ", position: [" +
         std::to_string((i * 37) % 160 - 80) + ", 0, " + std::to_string((i * 53) % 160 - 80) + "]}\n";
  return s;
}

// The player refers to the menu as object:component, so the names here must stay in step with each
// other.
const char* kMenuScene = R"(
objects:
  - name: Main Camera
    tag: MainCamera
    components: [{type: Camera}, {type: CameraControl, playerObj: Player}]
  - name: Player
    components: [{type: FPSPlayer, menu: "Menu:MainMenu2"}]
  - name: Menu
    components: [{type: MainMenu2, scaleWithScreenSize: true, font: Stencil}]
)";

// On false the benchmark is already marked as skipped, and the caller must return without entering
// its timed loop. The music setting is written before the switch, so it is in place when the
// scene's components start.
bool setUp(engine::Engine& eng, const std::string& yaml, benchmark::State& state) {
  engine::log::setEcho(false);
  eng.settings().setInt("GameMusic", 1);
  std::vector<std::string> faults;
  if (!eng.scenes().addScene("4_Mission1", yaml, faults) || !eng.scenes().switchTo("4_Mission1")) {
    state.SkipWithError("scene does not load");
    return false;
  }
  return true;
}

void BM_MissionHudFrame(benchmark::State& state) {
  engine::Engine eng;
  if (!setUp(eng, hudScene(static_cast<int>(state.range(0))), state)) return;
  eng.run(120);  // past first-active steps and fades
  const long before = bench::allocations();
  long frames = 0;
  for (auto _ : state) {
    eng.step();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
  // The GUI draws of the last frame, a check that the HUD was really drawn while it was timed.
  state.counters["draws"] = static_cast<double>(eng.gui().draws().size());
}
// 50 enemies include 5 villains and 500 include 50; the two runs show how the cost grows with the
// number of enemies.
BENCHMARK(BM_MissionHudFrame)->Arg(50)->Arg(500);

void BM_PauseMenuFrame(benchmark::State& state) {
  engine::Engine eng;
  if (!setUp(eng, kMenuScene, state)) return;
  // One frame first, so that the player and the menu have started before the menu is opened.
  eng.step();
  eng.findObjectOfType<kits::fps::FPSPlayer>()->openMenu();
  // Ten frames with the menu open take the one-time work of opening it out of the allocation
  // count.
  eng.run(10);
  const long before = bench::allocations();
  long frames = 0;
  for (auto _ : state) {
    eng.step();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
  state.counters["draws"] = static_cast<double>(eng.gui().draws().size());
}
BENCHMARK(BM_PauseMenuFrame);

}  // namespace

BENCHMARK_MAIN();
