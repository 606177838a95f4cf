// The monkey run: a seeded stream of random input over the whole game (touches, keys, axes,
// named and virtual buttons, presses of the controls on screen, GUI clicks, host messages, ad
// outcomes, scene jumps), written as an input script while it plays so that a failure replays
// with `--input`. After every frame it checks what must always hold: cash never negative, the
// mission and menu states in range, exactly one music player.
//
// Every event goes through the engine's input script, in the frame it is made for: the run and
// its replay take the same path through the game.
#pragma once

#include "engine/core/Random.h"
#include "engine/render/Gui.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace outpost::app {

class Monkey {
 public:
  struct Options {
    uint32_t seed = 1;
    std::string recordPath;  // the input script of the run ("" : not written)
  };

  Monkey(engine::Engine& engine, Options options);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  // Makes this frame's events.
  void beforeFrame();
  // Checks the invariants after a frame; false once one is broken (see failure()).
  bool afterFrame();
  [[nodiscard]] const std::string& failure() const { return failure_; }
  // One line: frames, simulated time, events by kind, scenes visited.
  [[nodiscard]] std::string summary() const;

 private:
  struct Finger {
    bool down = false;
    float x = 0, y = 0;
  };
  struct Area {
    glm::mat3 toLocal;  // screen (top-left origin) to the button's own rectangle
    engine::GuiRect rect;
  };
  void emit(const std::string& line);
  void touches(int frame);
  void pressControl(int frame);
  void clickGui(int frame);
  void sceneJump(int frame);
  void collectQuitAreas();
  [[nodiscard]] bool quits(float guiX, float guiY) const;
  [[nodiscard]] float chance() { return rng_.value(); }
  [[nodiscard]] std::string number(float v) const;

  engine::Engine& engine_;
  Options options_;
  engine::Random rng_;
  std::FILE* record_ = nullptr;
  std::string pending_;        // this frame's script lines
  Finger fingers_[3];
  std::vector<Area> quitAreas_;  // GUI buttons that would end the program
  std::vector<std::string> sceneOrder_;
  size_t nextScene_ = 0;
  double nextJumpAt_ = 0;
  std::set<std::string> visited_;
  long frames_ = 0;
  long events_ = 0, presses_ = 0, touchEvents_ = 0, clicks_ = 0, keys_ = 0, axes_ = 0, buttons_ = 0, messages_ = 0,
       adEvents_ = 0, jumps_ = 0;
  long playingFrames_ = 0;  // frames with a mission in play
  std::string failure_;
};

}  // namespace outpost::app
