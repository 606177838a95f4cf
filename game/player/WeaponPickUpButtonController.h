// On the kit's crosshair: the HUD's use-weapon button is shown exactly in the frames in which
// the crosshair shows the pick-up hand (a weapon in reach can be picked up).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class WeaponPickUpButtonController : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> UseWeaponButton;  // the object named "UseWeaponButton"

  static void describe(engine::ClassBuilder<WeaponPickUpButtonController>& c);
  void start() override;
  void update() override;
};

}  // namespace game
