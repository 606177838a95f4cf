#include "game/player/FlashLightButtonController.h"

#include "engine/scene/SceneObject.h"

namespace game {

void FlashLightButtonController::describe(engine::ClassBuilder<FlashLightButtonController>& c) {
  c.field("FlashLightButton", &FlashLightButtonController::FlashLightButton);
}

void FlashLightButtonController::onEnable() {
  if (FlashLightButton) FlashLightButton->setActive(true);
}

// The button may be gone already when the scene is torn down.
void FlashLightButtonController::onDisable() {
  if (FlashLightButton) FlashLightButton->setActive(false);
}

}  // namespace game

OUTPOST_COMPONENT(game::FlashLightButtonController)
