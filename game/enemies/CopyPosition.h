// Keeps an object over (or under) another on the ground plane: x and z follow, y stays.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class CopyPosition : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;

  static void describe(engine::ClassBuilder<CopyPosition>& c);
  void update() override;
};

}  // namespace game
