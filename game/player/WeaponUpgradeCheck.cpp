#include "game/player/WeaponUpgradeCheck.h"

#include "engine/scene/SceneObject.h"
#include "game/menu/WeaponCatalogue.h"

namespace game {

void WeaponUpgradeCheck::describe(engine::ClassBuilder<WeaponUpgradeCheck>& c) {
  c.field("weaponUpgradeObjects", &WeaponUpgradeCheck::weaponUpgradeObjects);
}

// Any value but 0 counts as bought here; the prompt is otherwise left as the scene set it.
void WeaponUpgradeCheck::start() {
  if (storedOwnership(kSniperIndex) == 0 && weaponUpgradeObjects) weaponUpgradeObjects->setActive(true);
}

}  // namespace game

OUTPOST_COMPONENT(game::WeaponUpgradeCheck)
