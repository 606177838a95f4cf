#include "game/player/WeaponPickUpButtonController.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"

namespace game {

void WeaponPickUpButtonController::describe(engine::ClassBuilder<WeaponPickUpButtonController>& c) {
  c.field("UseWeaponButton", &WeaponPickUpButtonController::UseWeaponButton);
}

void WeaponPickUpButtonController::start() { UseWeaponButton = engine().find("UseWeaponButton"); }

void WeaponPickUpButtonController::update() {
  if (!UseWeaponButton) {
    // A search finds active objects only: the button is found again once something shows it.
    UseWeaponButton = engine().find("UseWeaponButton");
    return;
  }
  const engine::Image* picture = getComponent<engine::Image>();
  UseWeaponButton->setActive(picture && picture->sprite == "PickUpHand");
}

}  // namespace game

OUTPOST_COMPONENT(game::WeaponPickUpButtonController)
