// The side step of an unhiding soldier: a sideways slide that starts at `maxMovment` units/s and
// slows by 1 unit/s every 0.2 s. It moves the object directly, past the navigation agent.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class EnemyRightLeftMover : public engine::Component {
 public:
  EnemyRightLeftMover() { parkUpdate(true); }  // standing still, its step does nothing
  float maxMovment = 10;  // units/s at the start of a side step (spelled so)
  static void describe(engine::ClassBuilder<EnemyRightLeftMover>& c);
  void update() override;
  void moveRight();
  void moveLeft();
  [[nodiscard]] float movement() const { return movementAmount; }

 private:
  void zeroMovement1();  // slows a step to the right
  void zeroMovement2();  // slows a step to the left
  void setMovement(float amount);  // out of the per-frame dispatch while it is 0
  float movementAmount = 0;  // current sideways speed, positive = to the soldier's right
};

}  // namespace game
