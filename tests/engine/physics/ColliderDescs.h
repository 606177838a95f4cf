// The collider descriptions the physics world's tests add: a shape with its layer, trigger and
// motion, and the rotation of an unturned one.
#pragma once

#include "engine/physics/PhysicsWorld.h"

namespace engine {

inline const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

inline ColliderDesc desc(const Shape& shape, int layer = 0, bool trigger = false, Motion motion = Motion::Moving) {
  ColliderDesc d;
  d.shape = shape;
  d.layer = layer;
  d.isTrigger = trigger;
  d.motion = motion;
  return d;
}

}  // namespace engine
