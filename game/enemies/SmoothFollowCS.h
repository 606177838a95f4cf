// The chase camera: stays `distance` behind and `height` above its target, easing into the
// target's height and heading instead of snapping, and always facing it. Runs after every
// per-frame step so it sees where the target ended up this frame.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class SmoothFollowCS : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  float distance = 10;
  float height = 5;
  float heightDamping = 2;    // per second
  float rotationDamping = 3;  // per second
  bool AddRotationOffset = false;
  float RotationOffsetValue = 5;  // degrees added to the target's heading

  static void describe(engine::ClassBuilder<SmoothFollowCS>& c);
  void lateUpdate() override;
};

}  // namespace game
