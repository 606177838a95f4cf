// The mission loadout: when a mission scene is created, the weapons bought in the store become
// held weapons of the player's kit, and the weapon chosen there (if owned) is the start weapon.
#pragma once

#include "engine/scene/Component.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponManager.h"

#include <vector>

namespace game {

class WeaponUsageControl : public engine::Component {
 public:
  engine::Ref<kits::fps::WeaponManager> weaponsSelectorScript;  // the player's weapon manager
  std::vector<engine::Ref<kits::fps::Weapon>> allWeapons;       // catalogue weapons 1..6 (entry 0 = weapon 1)

  static void describe(engine::ClassBuilder<WeaponUsageControl>& c);
  // On creation: every creation step of the scene runs before the weapon manager reads its
  // start slot when first active, so the loadout is in place in time.
  void awake() override;

 private:
  void selectFirstWeapon();
};

}  // namespace game
