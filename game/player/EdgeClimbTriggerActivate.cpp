/*
 * Enables the referenced collider when something enters this object's trigger; with no reference
 * set nothing happens, and a repeated entry only enables it again.
 */
#include "game/player/EdgeClimbTriggerActivate.h"

#include "engine/physics/Colliders.h"

namespace game {

void EdgeClimbTriggerActivate::describe(engine::ClassBuilder<EdgeClimbTriggerActivate>& c) {
  c.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}

void EdgeClimbTriggerActivate::onTriggerEnter(engine::Collider& /*other*/) {
  if (triggerToActivate) triggerToActivate->setEnabled(true);
}

}  // namespace game

OUTPOST_COMPONENT(game::EdgeClimbTriggerActivate)
