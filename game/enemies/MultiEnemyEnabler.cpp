/*
 * Switches the listed objects on from two triggers that share enableOtherEnemy. Only the player's
 * entry also switches the volume's own object off; the message leaves it as it is.
 */
#include "game/enemies/MultiEnemyEnabler.h"

#include "engine/physics/Colliders.h"
#include "engine/scene/SceneObject.h"

namespace game {

void MultiEnemyEnabler::describe(engine::ClassBuilder<MultiEnemyEnabler>& c) {
  c.field("enemies", &MultiEnemyEnabler::enemies);
  c.method("enableOtherEnemy", &MultiEnemyEnabler::enableOtherEnemy);
}
OUTPOST_COMPONENT(MultiEnemyEnabler)

void MultiEnemyEnabler::onTriggerEnter(engine::Collider& other) {
  if (other.object().tag != "Player") return;
  enableOtherEnemy();
  object().setActive(false);
}

void MultiEnemyEnabler::enableOtherEnemy() {
  // An empty entry is skipped, so one missing soldier does not keep the rest from being switched
  // on.
  for (auto& e : enemies)
    if (auto* o = e.get()) o->setActive(true);
}

}  // namespace game
