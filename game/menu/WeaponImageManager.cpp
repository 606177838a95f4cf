/*
 * Polls the kit's weapon number and, when it changes, schedules a delayed changeImage. That call
 * reads the number afresh when it runs, so the picture matches the weapon held then, not the one
 * that set off the wait.
 */
#include "game/menu/WeaponImageManager.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"

#include <string>

namespace game {

void WeaponImageManager::describe(engine::ClassBuilder<WeaponImageManager>& c) {
  c.field("weaponsScript", &WeaponImageManager::weaponsScript).field("weaponsImage", &WeaponImageManager::weaponsImage);
  c.method("changeButtonImage", &WeaponImageManager::changeButtonImage)
      .method("changeButtonImage2", &WeaponImageManager::changeButtonImage2)
      .method("changeImage", &WeaponImageManager::changeImage);
}

void WeaponImageManager::start() {
  if (weaponsScript) seenWeapon_ = weaponsScript->currentWeapon;
  changeButtonImage();
}

void WeaponImageManager::update() {
  if (!weaponsScript || weaponsScript->currentWeapon == seenWeapon_) return;
  // Recorded before the check below, so a change already covered by a waiting call is not taken
  // for a new one next frame.
  seenWeapon_ = weaponsScript->currentWeapon;
  if (!isInvoking("changeImage")) changeButtonImage();  // the button's own press already waits
}

void WeaponImageManager::changeButtonImage() { invoke("changeImage", 0.5f); }

void WeaponImageManager::changeButtonImage2() { invoke("changeImage", 1.5f); }

void WeaponImageManager::changeImage() {
  auto* image = getComponent<engine::Image>();
  if (!image || !weaponsScript) return;
  const int n = weaponsScript->currentWeapon;
  // With three pictures only 0 to 2 pass; any other number is logged and the old picture stays.
  if (n < 0 || n >= static_cast<int>(weaponsImage.size())) {
    engine::log::warning("WeaponImageManager: no picture for weapon number " + std::to_string(n));
    return;
  }
  image->sprite = weaponsImage[static_cast<size_t>(n)];
}

}  // namespace game

OUTPOST_COMPONENT(game::WeaponImageManager)
