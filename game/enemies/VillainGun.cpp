/*
 * Swaps a carried gun for a loose one: the copy takes the gun's current pose, then the gun's own
 * object is switched off.
 */
#include "game/enemies/VillainGun.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace game {

void VillainGun::describe(engine::ClassBuilder<VillainGun>& c) {
  c.field("gunPrefab", &VillainGun::gunPrefab);
  c.method("instantiateGun", &VillainGun::instantiateGun);
}
OUTPOST_COMPONENT(VillainGun)

void VillainGun::instantiateGun() {
  if (gunPrefab) engine().instantiate(*gunPrefab.ptr, transform().position(), transform().rotation());
  else engine::log::warning("VillainGun on '" + object().name + "': no gunPrefab to drop");
  // Done even without a template, so the carried gun disappears either way.
  object().setActive(false);
}

}  // namespace game
