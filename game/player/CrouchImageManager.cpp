/*
 * Swaps the sprite of the Image on its own object at each press.
 */
#include "game/player/CrouchImageManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"

namespace game {

void CrouchImageManager::describe(engine::ClassBuilder<CrouchImageManager>& c) {
  c.field("crouchImage", &CrouchImageManager::crouchImage).field("standImage", &CrouchImageManager::standImage);
  c.method("changeButtonImage", &CrouchImageManager::changeButtonImage);
}

void CrouchImageManager::changeButtonImage() {
  engine::Image* image = getComponent<engine::Image>();
  // The flag still holds the state before this press, so the first press shows standImage. It
  // flips even without an Image, to keep count of presses.
  if (isCrouched) {
    if (image) image->sprite = crouchImage;
    isCrouched = false;
  } else {
    if (image) image->sprite = standImage;
    isCrouched = true;
  }
}

}  // namespace game

OUTPOST_COMPONENT(game::CrouchImageManager)
