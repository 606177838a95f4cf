/*
 * Leaves a loose weapon at the gun's current position and rotation, then hides the carried one by
 * way of its parent.
 */
#include "game/enemies/WeaponDrop.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace game {

void WeaponDrop::describe(engine::ClassBuilder<WeaponDrop>& c) {
  c.field("M4Rifle", &WeaponDrop::M4Rifle);
  c.method("dropGun", &WeaponDrop::dropGun);
}
OUTPOST_COMPONENT(WeaponDrop)

void WeaponDrop::dropGun() {
  if (M4Rifle) engine().instantiate(*M4Rifle.ptr, transform().position(), transform().rotation());
  else engine::log::warning("WeaponDrop on '" + object().name + "': no M4Rifle template to drop");
  // The parent is switched off rather than this object, so whatever else hangs under the holder
  // disappears too. This happens even when no template was set.
  if (auto* holder = object().parent()) holder->setActive(false);
  else engine::log::warning("WeaponDrop on '" + object().name + "': the gun has no holder to hide");
}

}  // namespace game
