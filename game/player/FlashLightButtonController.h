// On the kit's flashlight object: the HUD's flashlight button is shown exactly while this
// object is on.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class FlashLightButtonController : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> FlashLightButton;  // the HUD's flashlight button

  static void describe(engine::ClassBuilder<FlashLightButtonController>& c);
  void onEnable() override;
  void onDisable() override;
};

}  // namespace game
