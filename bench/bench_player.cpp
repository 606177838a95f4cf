// The controller kit's player (the missions' template) in a level of 400 pillars, one mesh
// collider of solid boxes: a whole engine frame while it walks in circles through the pillars
// (colliding, sliding, stepping), and while it also fires the M4 at a wall of targets, with and
// without the muzzle flash copied in per shot. The kit's sounds are off ("GameSound" 0): the
// headless audio record keeps a text per sound, which is the engine's, not the kit's.
// Goal: no heap allocation per frame but the copied flashes.
#include "AllocCounter.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/player/InputControl.h"
#include "kits/fps/PlayerMovement.h"
#include "kits/fps/WeaponManager.h"
#include "kits/joystick/VirtualInput.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string level() {
  std::string boxes;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      boxes += "[" + std::to_string(-30 + 3 * i) + ", 1.5, " + std::to_string(-30 + 3 * j) + ", 0.5, 3, 0.5], ";
  boxes += "[0, 0.15, 0, 60, 0.3, 0.3]";  // a kerb across the middle
  return R"(
objects:
  - name: Level
    components:
      - {type: BoxCollider, size: [200, 1, 200], center: [0, -0.5, 0], isStatic: true}
      - {type: MeshCollider, boxes: [)" + boxes + R"(]}
  - name: Targets
    position: [0, 1.5, 40]
    tag: Flesh
    components: [{type: BoxCollider, size: [200, 3, 1]}]
  - name: FPSController
    children:
      - {name: Player, template: Player, position: [1.5, 0, 1.5]}
)";
}

std::string file(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Setup {
  explicit Setup(bool fire, bool flashes) : eng(engine::EngineConfig{OUTPOST_ASSETS_DIR}) {
    engine::log::setEcho(false);
    for (auto [key, value] : {std::pair{"GameSound", 0}, {"M4", 1}, {"CURRENT_WEAPON", 5}})
      eng.settings().setInt(key, value);
    std::vector<std::string> faults;
    eng.scenes().addTemplates(file(std::string(OUTPOST_ASSETS_DIR) + "/templates/player.yaml"), faults);
    eng.scenes().addScene("Bench", level(), faults);
    for (const auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    eng.scenes().switchTo("Bench");
    eng.step();
    player = eng.find("FPSController/Player");
    auto* weapons = player->getComponent<kits::fps::WeaponManager>();
    m4 = weapons->current();
    if (!flashes) m4->muzzleFlash = {};
    m4->ammo = m4->maxAmmo = 1 << 30;  // it never runs dry within a run
    // Walk forward while turning: a finger that moved once and rests keeps turning the view.
    auto& joy = kits::joystick::VirtualInput::of(eng);
    joy.setAxis("Vertical", 1);
    eng.input().setTouch(1, engine::TouchPhase::Began, {1200, 500});
    eng.step();
    eng.input().setTouch(1, engine::TouchPhase::Moved, {1205, 500});
    eng.step();
    if (fire) player->getComponent<game::InputControl>()->vr_Fire();
    for (int i = 0; i < 600; ++i) eng.step();  // into the pillars, and every pool warmed
  }
  engine::Engine eng;
  engine::SceneObject* player = nullptr;
  kits::fps::Weapon* m4 = nullptr;
};

void run(benchmark::State& state, bool fire, bool flashes) {
  Setup s(fire, flashes);
  const long before = bench::allocations();
  const int shots = s.m4->shotsFired();
  long frames = 0;
  for (auto _ : state) {
    s.eng.step();
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
  state.counters["shots/frame"] = static_cast<double>(s.m4->shotsFired() - shots) / static_cast<double>(frames);
  state.counters["speed m/s"] = glm::length(s.player->getComponent<kits::fps::PlayerMovement>()->velocity());
}

void BM_PlayerWalkFrame(benchmark::State& state) { run(state, false, false); }
void BM_PlayerWalkAndFireFrame(benchmark::State& state) { run(state, true, false); }
void BM_PlayerWalkAndFireWithFlashesFrame(benchmark::State& state) { run(state, true, true); }

}  // namespace

BENCHMARK(BM_PlayerWalkFrame);
BENCHMARK(BM_PlayerWalkAndFireFrame);
BENCHMARK(BM_PlayerWalkAndFireWithFlashesFrame);
BENCHMARK_MAIN();
