// Spins and moves an object at constant rates about and along its own axes.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class Translate : public engine::Component {
 public:
  float RotationSpeedX = 0, RotationSpeedY = 0, RotationSpeedZ = 0;           // degrees per second
  float TranslationSpeedX = 0, TranslationSpeedY = 0, TranslationSpeedZ = 0;  // units per second

  static void describe(engine::ClassBuilder<Translate>& c);
  void update() override;
};

}  // namespace game
