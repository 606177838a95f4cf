/*
 * Turns the named message "activateOther" into a direct activateMe call on the referenced sighting
 * volume; with an empty reference the message does nothing.
 */
#include "game/enemies/EnemyActivator.h"

#include "game/enemies/EnemySightingIntelligence.h"

namespace game {

void EnemyActivator::describe(engine::ClassBuilder<EnemyActivator>& c) {
  c.field("otherSightingScript", &EnemyActivator::otherSightingScript);
  c.method("activateOther", &EnemyActivator::activateOther);
}
OUTPOST_COMPONENT(EnemyActivator)

void EnemyActivator::activateOther() {
  if (auto* s = otherSightingScript.get()) s->activateMe();
}

}  // namespace game
