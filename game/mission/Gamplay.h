// A 60-second countdown label; once it is down to 1 s it flags "isGameOver" in the stored
// settings (on every frame from then on), which GameOverScript reads.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Ui.h"

namespace game {

class Gamplay : public engine::Component {
 public:
  float time = 0;                     // seconds left; runs on below zero
  engine::Ref<engine::Text> timetxt;

  static void describe(engine::ClassBuilder<Gamplay>& c);
  void start() override;
  void update() override;
};

}  // namespace game
