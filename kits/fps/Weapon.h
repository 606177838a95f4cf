// One of the first-person controller's weapons (knife, pistols, rifles). The weapon manager
// switches between the weapons the player holds; firing, damage and ammunition live here too.
#pragma once

#include "engine/scene/Component.h"

namespace kits::fps {

class Weapon : public engine::Component {
 public:
  bool haveWeapon = false;  // held: the weapon manager may switch to it (scene data, the loadout sets it)
  int ammo = 0;             // rounds carried besides the magazine
  int maxAmmo = 0;          // the most it can carry (scene data)

  static void describe(engine::ClassBuilder<Weapon>& c);
};

}  // namespace kits::fps
