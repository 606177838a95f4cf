// A physics projectile: pushed once along its forward axis when it appears, gone 1.5 s later or
// at its first trigger contact of any kind. It does no damage.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class RigidBodyForce : public engine::Component {
 public:
  float moveForce = 100;  // the push (a plain force over one step, not an impulse)
  static void describe(engine::ClassBuilder<RigidBodyForce>& c);
  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  static constexpr float kLifeTime = 1.5f;
};

}  // namespace game
