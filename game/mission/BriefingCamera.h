// A camera that turns slowly about the vertical axis and switches itself off after `lifeTime`.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class BriefingCamera : public engine::Component {
 public:
  float yRotationSpeed = 1;  // degrees per frame (not per second)
  float lifeTime = 5;        // seconds of game time

  static void describe(engine::ClassBuilder<BriefingCamera>& c);
  void start() override;
  void update() override;
  void deactivateMe();
};

}  // namespace game
