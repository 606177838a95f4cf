// Keeps an object facing a target while `canLookAt` is on (the soldiers' sight-ray origins).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class LookAtObject final : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  bool canLookAt = false;

  static void describe(engine::ClassBuilder<LookAtObject>& c);
  void update() override;
  void aheadOfUpdate(int hop) const override;
};

}  // namespace game
