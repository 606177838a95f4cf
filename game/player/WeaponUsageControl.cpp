#include "game/player/WeaponUsageControl.h"

#include "engine/core/Settings.h"
#include "game/menu/WeaponCatalogue.h"
#include "game/core/StoredKeys.h"

#include <stdexcept>

namespace game {

void WeaponUsageControl::describe(engine::ClassBuilder<WeaponUsageControl>& c) {
  c.field("weaponsSelectorScript", &WeaponUsageControl::weaponsSelectorScript)
      .field("allWeapons", &WeaponUsageControl::allWeapons);
}

void WeaponUsageControl::awake() {
  // Owned weapons become held; a weapon held in the scene already is never taken away.
  for (int index = 1; index < kCatalogueSize; ++index) {
    const size_t entry = static_cast<size_t>(index - 1);
    if (isWeaponOwned(index) && entry < allWeapons.size())
      if (kits::fps::Weapon* w = allWeapons[entry].get()) w->haveWeapon = true;
  }
  selectFirstWeapon();
}

void WeaponUsageControl::selectFirstWeapon() {
  if (!weaponsSelectorScript) throw std::runtime_error("weaponsSelectorScript is not set");
  const int chosen = keys::CurrentWeapon.read();
  // The knife (slot 1) unless the stored choice names a weapon the player owns.
  weaponsSelectorScript->firstWeapon = (chosen >= 1 && isWeaponOwned(chosen)) ? chosen + 1 : 1;
}

}  // namespace game

OUTPOST_COMPONENT(game::WeaponUsageControl)
