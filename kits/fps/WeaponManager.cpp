#include "kits/fps/WeaponManager.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

#include <string>

namespace kits::fps {

void WeaponManager::describe(engine::ClassBuilder<WeaponManager>& c) {
  c.field("firstWeapon", &WeaponManager::firstWeapon)
      .field("currentWeapon", &WeaponManager::currentWeapon)
      .field("weapons", &WeaponManager::weapons);
  c.method("switchWeapon", &WeaponManager::switchWeapon).method("giveAllWeapons", &WeaponManager::giveAllWeapons);
}

void WeaponManager::start() {
  if (!selectWeapon(firstWeapon))
    engine::log::warning("WeaponManager: start slot " + std::to_string(firstWeapon) +
                         " holds no weapon the player has; no weapon in hand");
}

Weapon* WeaponManager::weaponInSlot(int slot) const {
  if (slot < 1 || slot > static_cast<int>(weapons.size())) return nullptr;
  return weapons[static_cast<size_t>(slot - 1)].get();
}

void WeaponManager::giveAllWeapons() {
  for (auto& w : weapons)
    if (Weapon* p = w.get()) {
      p->haveWeapon = true;
      p->ammo = p->maxAmmo;
    }
}

bool WeaponManager::selectWeapon(int slot) {
  Weapon* chosen = weaponInSlot(slot);
  if (!chosen || !chosen->haveWeapon) return false;
  for (auto& w : weapons)
    if (Weapon* p = w.get(); p && p != chosen && &p->object() != &object()) p->object().setActive(false);
  if (&chosen->object() != &object()) chosen->object().setActive(true);
  currentWeapon = slot;
  return true;
}

}  // namespace kits::fps

OUTPOST_COMPONENT(kits::fps::WeaponManager)
