// Keeps its object where it would stand as a child of `carrier` at `offset` and `turn` (in the
// carrier's frame), without being its child: a vehicle that carries the player's rig along a
// path. The carrier switching off (the player's rig during a kill camera or after a death)
// leaves it standing where it was, still there to be seen.
//
//   - {name: Jeep, template: Jeep, components: [{type: RideAlong, carrier: FPSController, offset: [0, 0, 0.9], turn: [0, 180, 0]}]}
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
}

namespace kits::waypoints {

class RideAlong : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> carrier;  // scene data
  glm::vec3 offset{0.0f};                    // in the carrier's frame
  glm::vec3 turn{0.0f};                      // Euler degrees, in the carrier's frame

  static void describe(engine::ClassBuilder<RideAlong>& c);
  void start() override;
  // After the carrier's own move in the per-frame step, before anything is drawn.
  void lateUpdate() override;
};

}  // namespace kits::waypoints
