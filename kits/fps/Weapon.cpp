#include "kits/fps/Weapon.h"

namespace kits::fps {

void Weapon::describe(engine::ClassBuilder<Weapon>& c) { c.field("haveWeapon", &Weapon::haveWeapon); }

}  // namespace kits::fps

OUTPOST_COMPONENT(kits::fps::Weapon)
