// The player's input frame: one InputControl update with ten touches down and every axis and
// joystick-kit button in use (goal: at most 1 microsecond, no allocation), and a whole engine
// frame of the same player with the on-screen stick and buttons reading the touches.
#include "AllocCounter.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/player/InputControl.h"
#include "kits/joystick/VirtualInput.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const char* kScene = R"(
objects:
  - name: Player
    components:
      - type: FPSPlayer
      - type: InputControl
        touchRect: [[0.5, 0.3, 0.5, 0.7], [0.3, 0.6, 0.2, 0.4], [0.0, 0.9, 0.3, 0.1]]
  - name: Stick
    components: [{type: TouchStick, area: [0, 0, 0.4, 0.5]}]
  - name: FireButton
    components: [{type: TouchButton, area: [0.85, 0, 0.15, 0.2], buttonName: Fire}]
  - name: JumpButton
    components: [{type: TouchButton, area: [0.7, 0, 0.15, 0.2], buttonName: Jump}]
  - name: UseButton
    components: [{type: TouchButton, area: [0.55, 0, 0.15, 0.2], buttonName: Use}]
)";

const char* kAxes[] = {"Joystick Move X", "Joystick Move Y", "Joystick Look X",
                       "Joystick Look Y", "Xbox Dpad X",     "Xbox Dpad Y"};
const char* kButtons[] = {"Fire", "Reload", "Jump", "Sprint", "Use", "Toggle Flashlight", "Drop Weapon", "MobileZoom"};

struct Setup {
  Setup() : eng(engine::EngineConfig{OUTPOST_ASSETS_DIR}) {
    engine::log::setEcho(false);
    std::vector<std::string> faults;
    eng.scenes().addScene("Bench", kScene, faults);
    eng.scenes().switchTo("Bench");
    eng.step();
    input = eng.find("Player")->getComponent<game::InputControl>();
    auto& in = eng.input();
    for (int i = 0; i < 6; ++i) in.setAxis(kAxes[i], i % 2 ? -0.8f : 0.9f);
    auto& joy = kits::joystick::VirtualInput::of(eng);
    joy.setAxis("Horizontal", 0.5f);
    joy.setAxis("Vertical", 0.5f);
    for (const char* b : kButtons) joy.pressButton(b);
    touches(engine::TouchPhase::Began, 0);
    eng.step();
  }
  // Ten fingers: three in look areas, one on the stick, three on buttons, three elsewhere.
  void touches(engine::TouchPhase phase, float shift) {
    const glm::vec2 at[10] = {{1500, 600}, {1700, 900}, {700, 800}, {300, 200}, {1800, 100},
                              {1500, 100}, {1200, 100}, {100, 700}, {900, 300}, {1000, 500}};
    for (int f = 0; f < 10; ++f) eng.input().setTouch(f, phase, at[f] + glm::vec2(shift, shift));
  }
  engine::Engine eng;
  game::InputControl* input = nullptr;
};

void BM_InputControlFrame(benchmark::State& state) {
  Setup s;
  s.touches(engine::TouchPhase::Moved, 3);
  s.eng.step();  // every finger moved in the current frame's touches
  const long before = bench::allocations();
  for (auto _ : state) {
    s.input->update();
    benchmark::DoNotOptimize(s.input->lookX);
  }
  state.counters["allocs"] = static_cast<double>(bench::allocations() - before);
  state.counters["touches"] = static_cast<double>(s.eng.input().touchCount());
}
BENCHMARK(BM_InputControlFrame);

// A whole engine frame: the input step, the stick and buttons reading ten moving fingers, the
// virtual input commit, InputControl, render and GUI passes.
void BM_PlayerInputEngineFrame(benchmark::State& state) {
  Setup s;
  float shift = 0;
  for (int i = 0; i < 4; ++i) {  // warm up: every list has its steady size
    s.touches(engine::TouchPhase::Moved, shift += 1);
    s.eng.step();
  }
  const long before = bench::allocations();
  for (auto _ : state) {
    s.touches(engine::TouchPhase::Moved, shift = shift > 50 ? 0 : shift + 1);
    s.eng.step();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayerInputEngineFrame);

// An input script naming N distinct keys, axes and buttons in one frame: read and run. Each
// name is found through an index, so the time grows with N, not N squared.
void BM_ScriptWithManyNames(benchmark::State& state) {
  engine::log::setEcho(false);
  const int n = static_cast<int>(state.range(0));
  std::string script;
  for (int i = 0; i < n; ++i) {
    const std::string k = std::to_string(i);
    script += "0 keydown K" + k + "\n0 axis A" + k + " 0.5\n0 button B" + k + " down\n";
  }
  for (auto _ : state) {
    engine::Engine eng;
    if (!eng.input().loadScriptText(script, "names.txt").empty()) state.SkipWithError("script refused");
    eng.step();
  }
  state.SetItemsProcessed(state.iterations() * n * 3);
}
BENCHMARK(BM_ScriptWithManyNames)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
