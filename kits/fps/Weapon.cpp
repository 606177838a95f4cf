#include "kits/fps/Weapon.h"

namespace kits::fps {

void Weapon::describe(engine::ClassBuilder<Weapon>& c) {
  c.field("haveWeapon", &Weapon::haveWeapon).field("ammo", &Weapon::ammo).field("maxAmmo", &Weapon::maxAmmo);
}

}  // namespace kits::fps

OUTPOST_COMPONENT(kits::fps::Weapon)
