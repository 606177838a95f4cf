// The controller kit's camera control on the main camera: follows the player's head. It names
// the player object, which is how kit screens (the in-game menu) find the player.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace kits::fps {

class CameraControl : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> playerObj;  // the player object (scene data)

  static void describe(engine::ClassBuilder<CameraControl>& c);
};

}  // namespace kits::fps
