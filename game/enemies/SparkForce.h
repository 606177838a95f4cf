// A flying spark: it leaves its parent, flies 5 units per frame along its forward axis (frame
// rate dependent, as the effect was tuned) and keeps turning to the object named "SparkTarget".
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game {

class SparkForce : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<SparkForce>& c);
  void start() override;
  void update() override;
  void lateUpdate() override;

  engine::Ref<engine::SceneObject> lookTarget;  // the "SparkTarget" object, found at start

  static constexpr float kUnitsPerFrame = 5;
};

}  // namespace game
